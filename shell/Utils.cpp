#include "Utils.h"

#include "AtomicFile.h"
#include "FileLookup.h"
#include "InputFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kSettingsName[] = "Tessarine.ini";

std::string& SettingsOverride() {
    static std::string path;
    return path;
}

std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

using fileio::EqualIgnoringCase;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string WithSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

// ---- Profile file in memory ----

struct ProfileLines {
    std::vector<std::string> lines;  // without line ends
    bool crlf = false;               // the file used CR LF line ends
};

// Far more than any settings file; a larger one is not read (and so never rewritten).
constexpr uint64_t kMaxSettingsBytes = 1u << 20;

enum class FileState { Missing, Read, Unreadable };

FileState ReadWholeFile(const std::string& file, std::string& out, std::string* why = nullptr) {
    out.clear();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) return FileState::Missing;
    std::vector<uint8_t> bytes;
    if (const fileio::FileResult r = fileio::ReadWholeFile(file, bytes, kMaxSettingsBytes); !r) {
        if (why) *why = "it cannot be read: " + r.message;
        return FileState::Unreadable;
    }
    out.assign(bytes.begin(), bytes.end());
    return FileState::Read;
}

ProfileLines SplitLines(const std::string& text) {
    ProfileLines p;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            p.crlf = true;
        }
        p.lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return p;
}

// "[name]" (blanks allowed around and inside the brackets) gives true and the name.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.empty() || t.front() != '[') return false;
    std::size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool IsComment(const std::string& line) {
    std::string t = Trim(line);
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

// "key=value" gives true with the trimmed key and the raw text after '='.
bool KeyLine(const std::string& line, std::string& key, std::string& rawValue) {
    if (IsComment(line)) return false;
    std::string dummy;
    if (SectionName(line, dummy)) return false;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(line.substr(0, eq));
    rawValue = line.substr(eq + 1);
    return true;
}

// Blanks around the value are not part of it; a value in matching quotes loses them,
// which is how a value with blanks at its ends is stored.
std::string ValueOf(const std::string& rawValue) {
    std::string v = Trim(rawValue);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string StoredForm(const std::string& value) {
    bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        quote = true;
    return quote ? '"' + value + '"' : value;
}

// Index of the first line of the section's body and one past its end; false when absent.
bool FindSection(const ProfileLines& p, const std::string& section, std::size_t& begin, std::size_t& end) {
    const std::string want = Trim(section);
    std::string name;
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        if (!SectionName(p.lines[i], name) || !EqualIgnoringCase(name, want)) continue;
        begin = i + 1;
        end = begin;
        while (end < p.lines.size() && !SectionName(p.lines[end], name)) ++end;
        return true;
    }
    return false;
}

// Cuts s to at most n bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& s, std::size_t n) {
    if (s.size() <= n) return s;
    std::size_t cut = n;
    // Step back over continuation bytes to the start of the character that would be split.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut);
}

// Replaces file with data in one step, so that a crash or a full disk leaves either the
// old or the new settings; the old file is never rewritten in place, and one made
// read-only is left alone as by every other writer.
bool ReplaceFile(const std::string& file, const std::string& data, std::string* why) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    const fileio::FileResult r = fileio::WriteFileAtomic(file, bytes);
    if (!r && why) *why = r.message;
    return r.ok;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// A key must read back as itself: no line break or '=', not blank, and not shaped like a
// comment (";", "#") or a section header ("[") once its blanks are trimmed.
bool UsableKey(const std::string& key) {
    if (HasLineBreak(key) || key.find('=') != std::string::npos) return false;
    const std::string t = Trim(key);
    return !t.empty() && t.front() != ';' && t.front() != '#' && t.front() != '[';
}

bool UsableSection(const std::string& section) {
    return !HasLineBreak(section) && section.find(']') == std::string::npos;
}

std::string ExeFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    std::string folder, name;
    SplitPath(exe.string(), folder, name);
    return folder;
}

}  // namespace

// ---- Settings ----

SettingsPlace CurrentSettingsPlace() {
    SettingsPlace place;
    place.programFolder = ProgramFolder();
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) place.xdgConfigHome = xdg;
    if (const char* home = std::getenv("HOME")) place.home = home;
    if (place.home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) place.home = pw->pw_dir;
    }
    return place;
}

std::string ConfigFolder(const SettingsPlace& place) {
    // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
    std::string config;
    if (!place.xdgConfigHome.empty() && place.xdgConfigHome.front() == '/')
        config = place.xdgConfigHome;
    else if (!place.home.empty())
        config = WithSlash(place.home) + ".config";
    if (config.empty()) return "";
    return WithSlash(config) + "tessarine";
}

std::string SettingsFilePath(const SettingsPlace& place) {
    const std::string beside = WithSlash(place.programFolder) + kSettingsName;
    if (!place.programFolder.empty()) {
        struct stat st {};
        if (::stat(beside.c_str(), &st) == 0) return beside;
        if (::stat(place.programFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            ::access(place.programFolder.c_str(), W_OK) == 0)
            return beside;
    }
    const std::string config = ConfigFolder(place);
    if (config.empty()) return beside;
    return config + "/" + kSettingsName;
}

void SetProgramFolderOverride(const std::string& folder) { ProgramFolderOverride() = folder; }

std::string ProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    return ExeFolder();
}

void SetSettingsFileOverride(const std::string& path) { SettingsOverride() = path; }

std::string SettingsFilePath() {
    if (!SettingsOverride().empty()) return SettingsOverride();
    return SettingsFilePath(CurrentSettingsPlace());
}

std::string ProfileValue(const std::string& text, const std::string& section, const std::string& key,
                         std::size_t bufferSize) {
    if (bufferSize == 0) return "";
    ProfileLines p = SplitLines(text);
    std::size_t begin, end;
    if (!FindSection(p, section, begin, end)) return "";
    const std::string want = Trim(key);
    std::string k, raw;
    for (std::size_t i = begin; i < end; ++i)
        if (KeyLine(p.lines[i], k, raw) && EqualIgnoringCase(k, want)) return CutUtf8(ValueOf(raw), bufferSize - 1);
    return "";
}

bool SetProfileValue(std::string& text, const std::string& section, const std::string& key,
                     const std::string& value) {
    if (!UsableSection(section) || !UsableKey(key) || HasLineBreak(value)) return false;
    ProfileLines p = SplitLines(text);
    const std::string newLine = key + "=" + StoredForm(value);

    std::size_t begin, end;
    if (FindSection(p, section, begin, end)) {
        const std::string want = Trim(key);
        std::string k, raw;
        bool replaced = false;
        for (std::size_t i = begin; i < end && !replaced; ++i) {
            if (KeyLine(p.lines[i], k, raw) && EqualIgnoringCase(k, want)) {
                p.lines[i] = newLine;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so a blank line before the next
            // section stays where it is.
            std::size_t at = end;
            while (at > begin && Trim(p.lines[at - 1]).empty()) --at;
            p.lines.insert(p.lines.begin() + static_cast<std::ptrdiff_t>(at), newLine);
        }
    } else {
        while (!p.lines.empty() && p.lines.back().empty()) p.lines.pop_back();
        if (!p.lines.empty()) p.lines.emplace_back();
        p.lines.push_back("[" + section + "]");
        p.lines.push_back(newLine);
    }

    std::string out;
    const char* eol = p.crlf ? "\r\n" : "\n";
    for (const std::string& line : p.lines) out += line + eol;
    text = std::move(out);
    return true;
}

std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              std::size_t bufferSize) {
    std::string text;
    if (bufferSize == 0 || ReadWholeFile(file, text) != FileState::Read) return "";
    return ProfileValue(text, section, key, bufferSize);
}

bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value, std::string* why) {
    std::string text;
    // A file that exists but cannot be read is not replaced by one holding only this key.
    if (ReadWholeFile(file, text, why) == FileState::Unreadable) return false;
    if (!SetProfileValue(text, section, key, value)) {
        if (why) *why = "the value of \"" + key + "\" cannot be stored there";
        return false;
    }
    std::string folder, name;
    SplitPath(file, folder, name);
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return ReplaceFile(file, text, why);
}

std::string ReadSetting(const std::string& section, const std::string& key) {
    return ReadProfileString(SettingsFilePath(), section, key, 256);
}

bool WriteSetting(const std::string& section, const std::string& key, const std::string& value, std::string* why) {
    return WriteProfileString(SettingsFilePath(), section, key, value, why);
}
