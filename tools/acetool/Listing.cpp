/*
 * Implements the l command: it parses the options, opens one archive, reads each entry header and
 * passes over its packed data, and hands the archive info and each complete entry to one of three
 * printers. ListArchive calls them in a fixed order: Archive once, Entry for each entry, then End
 * once with the totals and either null or the error that stopped reading. The table and detailed
 * printers write as they go, while the JSON printer builds one ordered document and prints it only
 * in End. Names, av strings and comments pass through ToUtf8 before printing.
 */
#include "Listing.h"

#include "CommandLine.h"
#include "ExitCodes.h"
#include "TextEncoding.h"

#include "ace/Archive.h"
#include "ace/CommentDecoder.h"
#include "ace/DosTime.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kuv::acetool {

using ace::ArchiveInfo;
using ace::EntryInfo;
using ace::ErrorCode;
using ace::Result;

namespace {

// Table is the default, -v selects Detailed, and --json selects Json.
enum class ListStyle { Table, Detailed, Json };

// Sums over the entries printed so far; on an early failure they cover only the entries before it.
struct Totals {
    unsigned entries = 0;
    uint64_t size = 0;
    uint64_t packed = 0;
};

// IsDirectory is checked first, so a directory reads "dir" whatever its method field holds.
const char* MethodName(const EntryInfo& entry) {
    if (entry.IsDirectory()) return "dir";
    switch (entry.method) {
    case 0:
        return "stored";
    case 1:
        return "lz77";
    case 2:
        return "blocked";
    default:
        return "unknown";
    }
}

// The format version a reader needs for the entry's method: stored and LZ77 entries are ACE 1.0.
const char* VersionNeeded(const EntryInfo& entry) {
    // Directories are checked first, then method 0 or 1 needs 1.0, method 2 needs 2.0, and any
    // other method reads "unknown".
    if (entry.IsDirectory() || entry.method <= 1) return "1.0";
    return entry.method == 2 ? "2.0" : "unknown";
}

const char* QualityName(uint8_t quality) {
    constexpr const char* names[] = {"fastest", "fast", "normal", "good", "best"};
    // Quality is 1-based: 3 gives names[2], "normal"; 0 or anything above 5 gives nullptr, and
    // callers leave the quality out.
    return quality >= 1 && quality <= 5 ? names[quality - 1] : nullptr;
}

const char* HostName(uint8_t host) {
    constexpr const char* names[] = {"MS-DOS",     "OS/2",   "Win32",    "Unix",  "Mac OS",
                                     "Windows NT", "PRIMOS", "Apple GS", "Atari", "VAX VMS",
                                     "Amiga",      "NeXT",   "Linux"};
    // The host byte indexes the table directly, so 3 gives "Unix", and 13 or more gives "unknown".
    return host < std::size(names) ? names[host] : "unknown";
}

// Version numbers are stored times ten.
std::string Version(uint8_t tenths) {
    // For example, 20 gives "2.0" and 12 gives "1.2".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

double Ratio(const EntryInfo& entry) {
    // Packed as a percentage of the unpacked size: 250 packed of 1000 gives 25.0; a zero size
    // gives 0 rather than dividing by zero.
    return entry.size ? 100.0 * static_cast<double>(entry.packedSize) / static_cast<double>(entry.size) : 0.0;
}

std::string Crc(uint32_t crc) {
    // Nine bytes hold eight hex digits plus the terminator.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

std::vector<std::string> ArchiveFlags(const ArchiveInfo& info) {
    using namespace ace::main_flag;
    std::vector<std::string> flags;
    if (info.IsSolid()) flags.push_back("solid");
    if (info.IsMultiVolume()) flags.push_back("multi-volume");
    if (info.main.flags & SelfExtracting) flags.push_back("self-extracting");
    if (info.main.flags & Locked) flags.push_back("locked");
    if (info.main.flags & RecoveryRecord) flags.push_back("recovery record");
    return flags;
}

std::vector<std::string> EntryFlags(const EntryInfo& entry) {
    std::vector<std::string> flags;
    if (entry.flags & ace::file_flag::Solid) flags.push_back("solid");
    if (entry.IsEncrypted()) flags.push_back("encrypted");
    // Only an entry whose parts span volumes gets this flag; first volume 0 and last volume 2 give
    // "split over volumes 0-2".
    if (entry.lastVolume > entry.firstVolume)
        flags.push_back("split over volumes " + std::to_string(entry.firstVolume) + "-" +
                        std::to_string(entry.lastVolume));
    return flags;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    // Words are separated by ", ", so {"solid", "encrypted"} gives "solid, encrypted"; an empty
    // list gives "none".
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text.empty() ? "none" : text;
}

// A comment's text: empty for none, nullopt when it cannot be decoded.
std::optional<std::string> CommentText(const std::vector<uint8_t>& packed) {
    // An absent comment is stored as no bytes and is not decoded.
    if (packed.empty()) return std::string();
    try {
        return ToUtf8(ace::DecodeComment(packed));
    } catch (const ace::Failure&) {
        // A decoding failure becomes nullopt so the listing can go on and each printer marks the
        // comment as damaged.
        return std::nullopt;
    }
}

// What each style prints, called as the archive is read.
class ListingPrinter {
public:
    virtual ~ListingPrinter() = default;
    virtual void Archive(const std::string& path, const ArchiveInfo& info) = 0;
    // An entry whose parts have all been read.
    virtual void Entry(const EntryInfo& entry) = 0;
    // `failure` is the error that ended the listing early, or null.
    virtual void End(const Totals& totals, const Result* failure) = 0;
};

class TablePrinter : public ListingPrinter {
public:
    // The table prints only its column header and uses neither the path nor the info.
    void Archive(const std::string&, const ArchiveInfo&) override {
        std::printf("%-19s %12s %12s %6s %-7s %-8s %s\n", "Date", "Size", "Packed", "Ratio", "Method", "CRC",
                    "Name");
    }
    void Entry(const EntryInfo& entry) override {
        std::printf("%-19s %12llu %12llu %5.1f%% %-7s %08X %s%s\n",
                    ace::DosTime::FromPacked(entry.dosTime).ToString().c_str(),
                    static_cast<unsigned long long>(entry.size),
                    static_cast<unsigned long long>(entry.packedSize), Ratio(entry), MethodName(entry),
                    entry.crc32, ToUtf8(entry.name).c_str(), entry.IsEncrypted() ? " (encrypted)" : "");
    }
    void End(const Totals& totals, const Result* failure) override {
        // After a failure the totals are left out, because they would count only part of the
        // archive and the error is reported separately.
        if (failure) return;
        std::printf("%u entries, %llu bytes, %llu packed\n", totals.entries,
                    static_cast<unsigned long long>(totals.size),
                    static_cast<unsigned long long>(totals.packed));
    }
};

// One block per archive and entry: a heading line, then "key value" lines.
class DetailedPrinter : public ListingPrinter {
public:
    void Archive(const std::string& path, const ArchiveInfo& info) override {
        std::printf("archive %s\n", path.c_str());
        Field("needs", "ACE " + Version(info.main.versionToExtract) + ", made by " +
                           Version(info.main.versionCreated));
        Field("host", HostName(info.main.hostOs));
        Field("created", ace::DosTime::FromPacked(info.main.timeCreated).ToString());
        Field("flags", Joined(ArchiveFlags(info)));
        if (!info.main.avString.empty()) Field("av", ToUtf8(info.main.avString));
        Comment(info.main.comment);
    }
    void Entry(const EntryInfo& entry) override {
        std::printf("\n%s\n", ToUtf8(entry.name).c_str());
        Field("modified", ace::DosTime::FromPacked(entry.dosTime).ToString());
        char sizes[96];
        // Ninety-six bytes fit two 20-digit counts, the ratio and the fixed text.
        std::snprintf(sizes, sizeof sizes, "%llu, packed %llu (%.1f%%)",
                      static_cast<unsigned long long>(entry.size),
                      static_cast<unsigned long long>(entry.packedSize), Ratio(entry));
        Field("size", sizes);
        std::string method = MethodName(entry);
        // A dictionary and quality are shown only for compressed files; dictionaryBits 20 gives (1
        // << 20) / 1024 = 1024 KiB.
        if (!entry.IsDirectory() && entry.method != 0) {
            if (const char* quality = QualityName(entry.quality)) method += std::string(", ") + quality;
            method += ", " + std::to_string((1u << entry.dictionaryBits) / 1024) + " KiB dictionary";
        }
        Field("method", method);
        Field("crc", Crc(entry.crc32));
        char attributes[16];
        std::snprintf(attributes, sizeof attributes, "0x%02X", entry.attributes);
        Field("attributes", attributes);
        Field("needs", std::string("ACE ") + VersionNeeded(entry));
        Field("flags", Joined(EntryFlags(entry)));
        Comment(entry.comment);
    }
    void End(const Totals& totals, const Result* failure) override {
        if (failure) return;
        std::printf("\n%u entries, %llu bytes, %llu packed\n", totals.entries,
                    static_cast<unsigned long long>(totals.size),
                    static_cast<unsigned long long>(totals.packed));
    }

private:
    // A value of several lines continues under the first one.
    static void Field(const char* key, const std::string& value) {
        // Splits on '\n' and drops a trailing '\r', printing the key only on the first line. An
        // empty value still prints one line with the key. "x\n" prints one line, because start
        // becomes 2, which is not below the size.
        size_t start = 0;
        bool first = true;
        do {
            size_t end = value.find('\n', start);
            if (end == std::string::npos) end = value.size();
            std::string line = value.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::printf("  %-11s %s\n", first ? key : "", line.c_str());
            first = false;
            start = end + 1;
        } while (start < value.size());
    }
    static void Comment(const std::vector<uint8_t>& packed) {
        const std::optional<std::string> text = CommentText(packed);
        // nullopt prints "(damaged)" and an empty comment prints nothing.
        if (!text)
            Field("comment", "(damaged)");
        else if (!text->empty())
            Field("comment", *text);
    }
};

class JsonPrinter : public ListingPrinter {
public:
    using Json = nlohmann::ordered_json;

    void Archive(const std::string& path, const ArchiveInfo& info) override {
        // operator[] creates the "archive" object in the ordered document, so keys keep the order
        // they are set in.
        Json& archive = document_["archive"];
        archive["path"] = ToUtf8(path);
        archive["version_needed"] = Version(info.main.versionToExtract);
        archive["version_made_by"] = Version(info.main.versionCreated);
        archive["host_os"] = HostName(info.main.hostOs);
        archive["created"] = Time(info.main.timeCreated);
        archive["solid"] = info.IsSolid();
        archive["multi_volume"] = info.IsMultiVolume();
        archive["self_extracting"] = (info.main.flags & ace::main_flag::SelfExtracting) != 0;
        archive["locked"] = (info.main.flags & ace::main_flag::Locked) != 0;
        archive["recovery_record"] = (info.main.flags & ace::main_flag::RecoveryRecord) != 0;
        // An empty av string becomes JSON null rather than "".
        archive["av"] = info.main.avString.empty() ? Json() : Json(ToUtf8(info.main.avString));
        archive["comment"] = Comment(info.main.comment, "the archive");
        // The array is created here so an archive with no entries still yields "entries": [].
        document_["entries"] = Json::array();
    }
    void Entry(const EntryInfo& entry) override {
        Json item;
        item["name"] = ToUtf8(entry.name);
        item["size"] = entry.size;
        item["packed_size"] = entry.packedSize;
        item["method"] = MethodName(entry);
        const char* quality = QualityName(entry.quality);
        item["quality"] = quality ? Json(quality) : Json();
        const bool compressed = !entry.IsDirectory() && entry.method != 0;
        // The shift is done in 64 bits, and the field is null for directories and stored entries.
        item["dictionary_bytes"] = compressed ? Json(uint64_t{1} << entry.dictionaryBits) : Json();
        item["crc32"] = Crc(entry.crc32);
        item["modified"] = Time(entry.dosTime);
        item["attributes"] = entry.attributes;
        item["directory"] = entry.IsDirectory();
        item["version_needed"] = VersionNeeded(entry);
        item["solid"] = (entry.flags & ace::file_flag::Solid) != 0;
        item["encrypted"] = entry.IsEncrypted();
        item["split"] = entry.lastVolume > entry.firstVolume;
        item["first_volume"] = entry.firstVolume;
        item["last_volume"] = entry.lastVolume;
        item["comment"] = Comment(entry.comment, entry.name);
        document_["entries"].push_back(std::move(item));
    }
    void End(const Totals& totals, const Result* failure) override {
        // Totals are always written, and on failure an error object with the exit code and message
        // follows them.
        document_["totals"] = {
            {"entries", totals.entries}, {"size", totals.size}, {"packed_size", totals.packed}};
        if (failure)
            document_["error"] = {{"exit_code", ExitCodeFor(failure->code)},
                                  {"message", ToUtf8(failure->message)}};
        // Text that is still not UTF-8 is replaced rather than made into invalid JSON.
        std::printf("%s\n", document_.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
    }

private:
    static Json Time(uint32_t packed) {
        const ace::DosTime time = ace::DosTime::FromPacked(packed);
        // A packed time that does not decode to a valid date becomes null instead of a text.
        return time.valid ? Json(time.ToString()) : Json();
    }
    // The comment's text or null; a damaged one is reported on stderr, the listing goes on.
    static Json Comment(const std::vector<uint8_t>& packed, const std::string& owner) {
        const std::optional<std::string> text = CommentText(packed);
        // The owner names the archive or the entry; the comment itself becomes null.
        if (!text) std::fprintf(stderr, "acetool: the comment of %s is damaged\n", ToUtf8(owner).c_str());
        return text && !text->empty() ? Json(*text) : Json();
    }

    // Starts as an empty object and is filled by Archive and Entry, then printed whole by End.
    Json document_ = Json::object();
};

std::unique_ptr<ListingPrinter> MakePrinter(ListStyle style) {
    switch (style) {
    case ListStyle::Table:
        return std::make_unique<TablePrinter>();
    case ListStyle::Detailed:
        return std::make_unique<DetailedPrinter>();
    case ListStyle::Json:
        return std::make_unique<JsonPrinter>();
    }
    // Reached only for a value outside the three styles.
    return nullptr;
}

int ListArchive(const std::string& path, ListStyle style) {
    std::unique_ptr<ace::Archive> archive;
    // When opening fails, no printer is made, so even --json prints nothing on stdout.
    const Result opened = ace::Archive::Open(path, archive);
    if (!opened.Ok()) {
        Report(opened);
        return ExitCodeFor(opened.code);
    }
    const std::unique_ptr<ListingPrinter> printer = MakePrinter(style);
    printer->Archive(path, archive->Info());
    Totals totals;
    EntryInfo entry;
    Result result;
    // ReadHeader returns a non-Ok result at the end of the archive or on an error, and either one
    // ends the loop with that result kept.
    while ((result = archive->ReadHeader(entry)).Ok()) {
        // Listing needs no decoding; passing over the data reads every part's packed size.
        result = archive->Skip(ace::SkipMode::PassOver);
        if (!result.Ok()) break;
        // The entry is taken from the archive after Skip rather than from the header copy, so its
        // sizes cover every part.
        const EntryInfo& full = archive->Entry();
        printer->Entry(full);
        ++totals.entries;
        totals.size += full.size;
        totals.packed += full.packedSize;
    }
    // EndOfArchive is the normal way out of the loop.
    if (result.code == ErrorCode::EndOfArchive) {
        printer->End(totals, nullptr);
        return Success;
    }
    // The JSON document is printed first, so that it is whole when stdout and stderr are one.
    printer->End(totals, &result);
    // Flushing stdout before the stderr line keeps the JSON document whole when both streams go to
    // one place.
    std::fflush(stdout);
    Report(result);
    return ExitCodeFor(result.code);
}

} // namespace

int List(std::span<char* const> arguments) {
    // The "l" command is expected to be registered, since the result is dereferenced without a
    // check.
    const CommandDescription& command = *FindCommand("l");
    ListStyle style = ListStyle::Table;
    std::vector<std::string> operands;
    ParseOutcome outcome;
    const Result parsed = ParseArguments(
        command, arguments,
        [&](const OptionDescription* option, const char* value) {
            // A null option marks a plain operand, the archive path.
            if (!option) {
                operands.push_back(value);
                return Result::Success();
            }
            switch (ListOption(option->id)) {
            case ListOption::Verbose:
                // -v does not override --json whatever their order, while --json given after -v
                // replaces the detailed style.
                if (style == ListStyle::Table) style = ListStyle::Detailed;
                break;
            case ListOption::Json:
                style = ListStyle::Json;
                break;
            case ListOption::Help:
                break; // the parser shows the help
            }
            return Result::Success();
        },
        outcome);
    if (parsed.Ok() && outcome == ParseOutcome::HelpShown) return Success;
    // Exactly one archive path is accepted; a parse error is reported before the usage text.
    if (!parsed.Ok() || operands.size() != 1) {
        if (!parsed.Ok()) Report(parsed);
        PrintUsage(&command);
        return BadUsage;
    }
    return ListArchive(operands[0], style);
}

} // namespace kuv::acetool
