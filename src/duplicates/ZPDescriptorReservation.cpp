/*
 * Counts descriptors in one process-wide total under a mutex: constructing a reservation adds its
 * whole count or nothing, and destroying it subtracts what it added.
 */
#include "duplicates/ZPDescriptorReservation.h"

#include <mutex>
#include <sys/resource.h>

namespace {

// Without a limit to go by, side-by-side reads stay within this many.
constexpr qsizetype kBudgetWithoutLimit = 4096;

std::mutex &budgetLock()
{
    static std::mutex lock;
    return lock;
}

qsizetype &descriptorsInUse()
{
    static qsizetype inUse = 0;
    return inUse;
}

} // namespace

ZPDescriptorReservation::ZPDescriptorReservation(qsizetype count)
{
    const std::lock_guard<std::mutex> lock(budgetLock());
    // With a soft limit of 1024 the budget is 512, so with 500 in use a request for 12 is granted
    // and one for 13 is not.
    if (count <= 0 || descriptorsInUse() + count > budget())
        return;
    descriptorsInUse() += count;
    m_count = count;
}

ZPDescriptorReservation::~ZPDescriptorReservation()
{
    if (!isGranted())
        return;
    const std::lock_guard<std::mutex> lock(budgetLock());
    descriptorsInUse() -= m_count;
}

qsizetype ZPDescriptorReservation::budget()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kBudgetWithoutLimit;
    return qsizetype(limit.rlim_cur / 2);
}
