#pragma once

#include <QtGlobal>

// Descriptors held many at once (files read side by side) come out of one
// budget for the whole process: half of the soft limit on open files. Scans
// running side by side then never starve one another, or the rest of the
// program, of descriptors.
class ZPDescriptorReservation
{
public:
    // Takes count descriptors from the budget if it has them all, and gives
    // them back when it goes.
    explicit ZPDescriptorReservation(qsizetype count);
    ~ZPDescriptorReservation();
    ZPDescriptorReservation(const ZPDescriptorReservation &) = delete;
    ZPDescriptorReservation &operator=(const ZPDescriptorReservation &) = delete;

    bool isGranted() const { return m_count > 0; }

    // The whole budget, from the current soft limit.
    static qsizetype budget();

private:
    qsizetype m_count = 0;
};
