// A URL backend for tests: installed while it lives, it keeps every address it was handed.
#pragma once

#include "platform/core/UrlOpener.h"

#include <string>
#include <vector>

namespace moto {

class RecordingUrlOpener final : public UrlOpener {
public:
    /// Installs itself; on going away it leaves none installed if it still was.
    RecordingUrlOpener();
    ~RecordingUrlOpener() override;
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    /// Every address that passed the check, oldest first.
    std::vector<std::string> opened;

protected:
    void openChecked(const std::string& url) override;
};

}  // namespace moto
