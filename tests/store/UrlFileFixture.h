#pragma once

#include "fakes/TempFolder.h"
#include "store/ByteStream.h"
#include "store/Clock.h"
#include "store/PathText.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace pagebell::test {

namespace fs = std::filesystem;

// url.dat in a folder of its own for each test, with the helpers that look at its bytes.
inline std::string Hex(std::string_view bytes) {
    std::string text;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x ", c);
        text += buffer;
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void Spit(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class UrlFileTest : public testing::Test {
protected:
    void TearDown() override {
        // A test that closed the folder opens it again for it to be removed.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
    std::string Save(const TUrlList& list) {
        ByteWriter out;
        list.SaveUrls(out);
        return out.Bytes();
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(Utf8FromPath(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    FakeClock clock{37721.5};
    TempFolder scratch;
    fs::path folder = scratch.Path();
};

} // namespace pagebell::test
