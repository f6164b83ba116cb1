/*
 * Saves the process's open-file limits, lowers the soft one and later restores both, so nested
 * scopes must end in reverse order.
 */
#include "support/ZPScopedDescriptorLimit.h"

#include <algorithm>

ZPScopedDescriptorLimit::ZPScopedDescriptorLimit(rlim_t softLimit)
{
    ::getrlimit(RLIMIT_NOFILE, &m_saved);
    struct rlimit lowered = m_saved;
    lowered.rlim_cur = std::min(softLimit, m_saved.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
}

ZPScopedDescriptorLimit::~ZPScopedDescriptorLimit()
{
    ::setrlimit(RLIMIT_NOFILE, &m_saved);
}
