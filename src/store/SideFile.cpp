/*
 * Keeps the waiting pages and the page being opened in a JSON file, with texts as CP932 in memory
 * and UTF-8 on disk. Load leaves the whole parsed object in document_ and fills Waiting and
 * Opening from it. Save starts from a copy of that object and writes its own fields over it, so
 * fields unknown here survive if Load ran first.
 */
#include "store/SideFile.h"

#include "store/Cp932.h"
#include "store/FileIo.h"
#include "store/PathText.h"
#include "store/StoreError.h"
#include "store/Url.h"
#include "store/Wording.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

namespace pagebell {
namespace {

using nlohmann::json;

std::string Utf8Of(const std::string& cp932) {
    return Cp932ToUtf8(cp932);
}

// A character that CP932 lacks becomes '?', so the text still gives a page instead of failing the
// load.
std::string Cp932Of(const std::string& utf8) {
    Cp932Result exact = Utf8ToCp932(utf8);
    return exact.bytes ? std::move(*exact.bytes) : Utf8ToCp932Replacing(utf8, '?').bytes;
}

// A waiting page as the file holds it; none when a field is missing or of the wrong kind.
std::optional<WaitingPage> PageOf(const json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto key = item.find("key");
    const auto url = item.find("url");
    const auto due = item.find("dueTime");
    // Each find result is tested against end() before it is dereferenced, so the order within each
    // pair matters.
    if (key == item.end() || !key->is_string() || url == item.end() || !url->is_string() ||
        due == item.end() || !due->is_number() || !std::isfinite(due->get<double>())) {
        return std::nullopt;
    }
    WaitingPage page;
    page.KeyName = Cp932Of(key->get<std::string>());
    page.Url = Cp932Of(url->get<std::string>());
    page.DueTime = due->get<double>();
    const auto may = item.find("mayHaveOpened");
    // Missing or not a boolean counts as false; the page itself is still accepted.
    page.MayHaveOpened = may != item.end() && may->is_boolean() && may->get<bool>();
    return page;
}

json ItemOf(const WaitingPage& page) {
    json item = {{"key", Utf8Of(page.KeyName)},
                 {"url", Utf8Of(page.Url)},
                 {"dueTime", page.DueTime}};
    if (page.MayHaveOpened) {
        item["mayHaveOpened"] = true;
    }
    return item;
}

} // namespace

struct SideFile::Document {
    json fields = json::object();
};

SideFile::SideFile() : document_(std::make_unique<Document>()) {}
// Defined here because unique_ptr needs the complete Document to delete it.
SideFile::~SideFile() = default;

void SideFile::Load(const std::filesystem::path& path) {
    // Emptied before anything can throw, so a failed load leaves no earlier file's data behind.
    document_->fields = json::object();
    Waiting.clear();
    Opening.reset();
    std::error_code error;
    // symlink_status does not follow a link, so a dangling one goes on to be read instead of
    // passing for no file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return;
    }
    const std::string bytes = ReadWholeFile(path);
    json fields = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (fields.is_discarded() || !fields.is_object() || !fields.contains("version") ||
        !fields["version"].is_number()) {
        throw StoreError(Fill(translate("SideFile", "ファイル「%1」の内容が正しくありません"),
                              {Utf8FromPath(path)}));
    }
    if (const auto waiting = fields.find("waiting");
        waiting != fields.end() && waiting->is_array()) {
        for (const json& item : *waiting) {
            if (std::optional<WaitingPage> page = PageOf(item)) {
                Waiting.push_back(std::move(*page));
            }
        }
    }
    if (const auto opening = fields.find("opening"); opening != fields.end()) {
        Opening = PageOf(*opening);
    }
    document_->fields = std::move(fields);
}

void SideFile::Save(const std::filesystem::path& path, const TUrlList& urls) const {
    const auto known = [](const auto& field) {
        return field.key() == "version" || field.key() == "waiting" || field.key() == "opening";
    };
    const bool nothingRead =
        std::all_of(document_->fields.items().begin(), document_->fields.items().end(), known);
    std::error_code error;
    // Once a file exists it is rewritten even with empty lists, or pages already dealt with would
    // stay in it.
    if (Waiting.empty() && !Opening && nothingRead &&
        !std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return;
    }
    json fields = document_->fields;
    // On an empty object the [] adds a null version, which reads as 0 and is saved as 1. A file of
    // version 3 stays 3.
    const int read = fields["version"].is_number_integer() ? fields["version"].get<int>() : 0;
    fields["version"] = std::max(read, kVersion);
    if (auto entries = fields.find("entries"); entries != fields.end() && entries->is_object()) {
        for (auto entry = entries->begin(); entry != entries->end();) {
            // erase returns the iterator after the removed entry, so the loop steps forward itself
            // just when the entry is kept.
            entry = urls.GetUrl(Cp932Of(entry.key())) ? std::next(entry) : entries->erase(entry);
        }
    }
    json waiting = json::array();
    for (const WaitingPage& page : Waiting) {
        waiting.push_back(ItemOf(page));
    }
    fields["waiting"] = std::move(waiting);
    if (Opening) {
        fields["opening"] = ItemOf(*Opening);
    } else {
        fields.erase("opening");
    }
    WriteFileAtomically(path, fields.dump(1) + "\n");
}

} // namespace pagebell
