#pragma once

#include <filesystem>
#include <string_view>

namespace pagebell::fuzz {

// Private XDG folder trees (config home, data home, one system data and config folder each)
// that GIO reads for default applications. GIO keeps what it read of these folders until they
// change, so each input goes to a fresh tree, and GIO is pointed at it afresh: every lookup
// reads the files anew. The tree before last is removed, so that no file monitor GIO left on it
// sees later writes.
class XdgTrees {
public:
    // Keeps GIO to this process: local files only, no modules, no desktop-specific lists.
    static void IsolateGio();

    // Makes a fresh tree, writes the files into it and points GIO at it.
    void Use(std::string_view mimeappsList, std::string_view browserEntry);

    // Where the browser's desktop entry of the tree in use lies.
    std::filesystem::path BrowserEntry() const;

private:
    std::filesystem::path Tree(unsigned long which) const;

    unsigned long current_ = 0;
};

// A program that every test machine has, for Exec lines that GIO must accept.
inline constexpr std::string_view kHarmlessProgram = "true";

} // namespace pagebell::fuzz
