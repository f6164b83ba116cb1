#include "support/ZPWithoutAccessOverride.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

constexpr int kAccessOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// capset acts on the calling thread alone, unlike the C library's calls
// that change the user of every thread.
void dropAccessOverrideOfThisThread()
{
    for (const int capability : kAccessOverrides) {
        // Fails without the right to change the bounding set, when there is nothing to drop.
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
    for (const int capability : kAccessOverrides) {
        const __u32 bit = CAP_TO_MASK(capability);
        data[CAP_TO_INDEX(capability)].effective &= ~bit;
        data[CAP_TO_INDEX(capability)].permitted &= ~bit;
        data[CAP_TO_INDEX(capability)].inheritable &= ~bit;
    }
    ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
}

} // namespace

void runWithoutAccessOverride(const std::function<void()> &work)
{
    std::thread worker([&work] {
        dropAccessOverrideOfThisThread();
        work();
    });
    worker.join();
}
