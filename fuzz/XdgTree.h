#pragma once

#include <filesystem>
#include <string_view>

namespace pagebell::fuzz {

// Private XDG folder trees (config home, data home, one system data and config folder each)
// that GIO reads for default applications. GIO keeps what it read of these folders until they
// change, so each input goes to the other of two trees, and GIO is pointed at it afresh: every
// lookup reads the files anew.
class XdgTrees {
public:
    // Keeps GIO to this process: local files only, no modules, no desktop-specific lists.
    static void IsolateGio();

    // Switches to the other tree, writes the files into it and points GIO at it.
    void Use(std::string_view mimeappsList, std::string_view browserEntry);

    // Where the browser's desktop entry of the tree in use lies.
    std::filesystem::path BrowserEntry() const;

private:
    std::filesystem::path Tree(int which) const;

    int current_ = 1;
};

// A program that every test machine has, for Exec lines that GIO must accept.
inline constexpr std::string_view kHarmlessProgram = "true";

} // namespace pagebell::fuzz
