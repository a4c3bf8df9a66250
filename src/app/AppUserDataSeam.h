// What the application answers for the user data store: a notice on the
// running screen when saves keep failing. The rest is the store's defaults.
#pragma once

#include <string>

#include "persistence/UserDataSeam.h"

namespace pw {

class AppUserDataSeam final : public UserDataSeam {
public:
    static constexpr const char* kNoticeName = "save_failed_notice";
    static constexpr float kNoticeSeconds = 6.0f;

    // A line across the top of the running scene for a few seconds.
    void tellSavesFailing(const std::string& path) override;
};

} // namespace pw
