// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/xmp_text.h"

#include <algorithm>
#include <vector>

namespace tonvik {

namespace {

constexpr std::string_view kTiffNamespace = "http://ns.adobe.com/tiff/1.0/";
constexpr std::string_view kExifNamespace = "http://ns.adobe.com/exif/1.0/";

// Bytes from 0x80 up count as name characters so that a UTF-8 letter beside a match is seen as
// part of a longer name. The colon is included because names are compared together with their
// prefix.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t SkipSpace(std::string_view s, std::size_t at) {
    while (at < s.size() && IsSpace(s[at])) {
        ++at;
    }
    return at;
}

// The value of the attribute whose `=` follows `at`: its first and past-last byte.
std::optional<std::pair<std::size_t, std::size_t>> AttributeValue(std::string_view s,
                                                                  std::size_t at) {
    // White space is allowed on both sides of the equals sign, and the value ends at the same kind
    // of quote that opened it. For ="6" with `at` at the equals sign the result is 2 and 3, the
    // range of the 6 alone.
    at = SkipSpace(s, at);
    if (at >= s.size() || s[at] != '=') {
        return std::nullopt;
    }
    at = SkipSpace(s, at + 1);
    if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) {
        return std::nullopt;
    }
    const std::size_t end = s.find(s[at], at + 1);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{at + 1, end};
}

// The prefixes the packet binds to the two namespaces. They are looked up because a packet may
// bind other prefixes than the usual tiff and exif.
struct Namespaces {
    std::vector<std::string> tiff, exif;
    bool defaultIsOurs = false; // xmlns="..." names one of them: unprefixed names
};

// A plain text search, not an XML parse: a prefix declared anywhere is taken to hold for the whole
// packet.
Namespaces FindNamespaces(std::string_view s) {
    Namespaces found;
    for (std::size_t at = s.find("xmlns"); at != std::string_view::npos;
         at = s.find("xmlns", at + 5)) {
        std::size_t end = at + 5;
        std::string prefix;
        if (end < s.size() && s[end] == ':') {
            const std::size_t start = ++end;
            // The name stops at a colon, which IsNameChar would otherwise accept.
            while (end < s.size() && IsNameChar(s[end]) && s[end] != ':') {
                ++end;
            }
            prefix = std::string(s.substr(start, end - start));
        }
        // A longer word that merely starts with xmlns has no equals sign at this point and is
        // passed over.
        const auto value = AttributeValue(s, end);
        if (!value) {
            continue;
        }
        const std::string_view uri = s.substr(value->first, value->second - value->first);
        if (uri != kTiffNamespace && uri != kExifNamespace) {
            continue;
        }
        if (prefix.empty()) {
            found.defaultIsOurs = true;
        } else {
            (uri == kTiffNamespace ? found.tiff : found.exif).push_back(prefix);
        }
    }
    return found;
}

// A replacement of the bytes from `start` up to, but not including, `end`; the offsets refer to
// the original packet, not to the text being built.
struct Edit {
    std::size_t start, end;
    std::string text;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Finds `name` as an attribute or a simple element and notes the edit that gives it
// `value`. False when it stands in a form we do not change as text.
bool EditProperty(std::string_view s, const std::string& name, const std::string& value,
                  std::vector<Edit>& edits) {
    // The search goes on after a match, so a property that occurs in several places is dealt with
    // at each of them.
    for (std::size_t at = s.find(name); at != std::string_view::npos;
         at = s.find(name, at + name.size())) {
        const std::size_t after = at + name.size();
        const char before = at > 0 ? s[at - 1] : '\0';
        // A real name follows "<" or white space and ends where no name character follows. This
        // rules out tiff:ImageWidth inside a longer name and the closing tag, which has a slash
        // before it.
        if ((after < s.size() && IsNameChar(s[after])) || (before != '<' && !IsSpace(before))) {
            continue; // part of another name, a closing tag, or text
        }
        std::pair<std::size_t, std::size_t> range;
        if (before != '<') {
            const auto attribute = AttributeValue(s, after);
            if (!attribute) {
                continue; // a word in a text
            }
            range = *attribute;
        } else {
            // For an element, the text between the end of its opening tag and the next "<" is the
            // value, provided that "<" begins the closing tag of the same name. An empty element
            // or a nested one fails this and makes the caller give up.
            const std::size_t close = s.find('>', after);
            if (close == std::string_view::npos || s[close - 1] == '/') {
                return false;
            }
            const std::size_t next = s.find('<', close + 1);
            const std::string closing = "</" + name;
            if (next == std::string_view::npos || s.compare(next, closing.size(), closing) != 0) {
                return false; // a structure or a resource, not a plain value
            }
            range = {close + 1, next};
        }
        // A value that is already right gets no edit, even with white space around it, so a packet
        // that needs no change keeps its bytes.
        if (Trim(s.substr(range.first, range.second - range.first)) != value) {
            edits.push_back({range.first, range.second, value});
        }
    }
    return true;
}

// Keeps the packet's length where the spaces of its padding before `<?xpacket end` allow;
// the line breaks between them stay.
void KeepPadding(std::string& out, std::size_t wanted) {
    const std::size_t end = out.rfind("<?xpacket end");
    if (end == std::string::npos) {
        return;
    }
    std::size_t at = end;
    // Too long: spaces are taken out backwards from the end marker until the length fits or
    // something other than white space is reached. If 800 became 1024, one space goes.
    while (out.size() > wanted && at > 0 && IsSpace(out[at - 1])) {
        --at;
        if (out[at] == ' ') {
            out.erase(at, 1);
        }
    }
    // Too short: steps back over line breaks to the last space of the padding and widens that run.
    // If 4000 became 800, one space is added; padding without any space is left alone, and the
    // packet stays shorter.
    if (out.size() < wanted) {
        std::size_t space = end;
        while (space > 0 && IsSpace(out[space - 1]) && out[space - 1] != ' ') {
            --space;
        }
        if (space > 0 && out[space - 1] == ' ') {
            out.insert(space, wanted - out.size(), ' ');
        }
    }
}

} // namespace

bool XmpDeclaresEntities(std::string_view packet) {
    std::string text; // UTF-16 and UTF-32 packets read as their ASCII characters
    if (packet.find('\0') != std::string_view::npos) {
        std::copy_if(packet.begin(), packet.end(), std::back_inserter(text),
                     [](char c) { return c != '\0'; });
        // `packet` now views `text`, which is why that string is declared outside the block.
        packet = text;
    }
    return packet.find("<!DOCTYPE") != std::string_view::npos ||
           packet.find("<!ENTITY") != std::string_view::npos;
}

std::optional<std::string> SetXmpPixelProperties(std::string_view packet, std::uint32_t width,
                                                 std::uint32_t height) {
    const Namespaces ns = FindNamespaces(packet);
    // Zero bytes mean UTF-16 or UTF-32, where the byte searches here would not find the names.
    if (ns.defaultIsOurs || packet.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // The table below holds references, so both numbers need named strings that live as long as it
    // does.
    const std::string w = std::to_string(width), h = std::to_string(height);
    // Orientation 1 is the upright one in TIFF and Exif, with the first row at the top and the
    // first column at the left.
    const struct {
        const std::vector<std::string>& prefixes;
        const char* name;
        const std::string& value;
    } properties[] = {{ns.tiff, "Orientation", "1"},
                      {ns.tiff, "ImageWidth", w},
                      {ns.tiff, "ImageLength", h},
                      {ns.exif, "PixelXDimension", w},
                      {ns.exif, "PixelYDimension", h}};
    std::vector<Edit> edits;
    for (const auto& p : properties) {
        for (const std::string& prefix : p.prefixes) {
            if (!EditProperty(packet, prefix + ":" + p.name, p.value, edits)) {
                // One property in an unsuitable form gives up the whole packet, so no result comes
                // back with only some of the values set.
                return std::nullopt;
            }
        }
    }
    // Edits were gathered property by property, whereas the copying below goes through the packet
    // from front to back.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.start < b.start; });
    std::string out;
    std::size_t done = 0;
    for (const Edit& e : edits) {
        out.append(packet.substr(done, e.start - done));
        out.append(e.text);
        done = e.end;
    }
    out.append(packet.substr(done));
    // Without edits the result is an exact copy, and its padding needs no adjustment.
    if (!edits.empty()) {
        KeepPadding(out, packet.size());
    }
    return out;
}

} // namespace tonvik
