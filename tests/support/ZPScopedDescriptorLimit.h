#pragma once

#include <sys/resource.h>

// Lowers the process's soft limit on open files while it lives (never above
// the hard limit), and puts the old limit back on the way out.
class ZPScopedDescriptorLimit
{
public:
    explicit ZPScopedDescriptorLimit(rlim_t softLimit);
    ~ZPScopedDescriptorLimit();
    ZPScopedDescriptorLimit(const ZPScopedDescriptorLimit &) = delete;
    ZPScopedDescriptorLimit &operator=(const ZPScopedDescriptorLimit &) = delete;

private:
    struct rlimit m_saved {};
};
