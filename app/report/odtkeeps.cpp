/*
 * Edits a zip archive, such as an .odt, wholly in memory. ReadEntries checks the archive's layout
 * and turns it into offsets; RewriteZipEntry relies on them to unpack one entry, hand its text to
 * the caller's edit and put the archive together again, copying the other entries byte for byte.
 * AddParagraphKeeps works on plain text and knows nothing of zip, so it fits inside such an edit
 * once its two name sets are bound. IsWholeZip is a separate, looser check that shares the byte
 * reader but not ReadEntries. Output is built apart from the input, so a refusal leaves no
 * half-edited result.
 */
#include "odtkeeps.h"

#include <cstdint>
#include <map>
#include <vector>
#include <zlib.h>

namespace quelmora::report {

namespace {

// Zip records (little-endian): local file header, central directory header, end of central
// directory.
constexpr uint32_t LocalSignature = 0x04034b50;
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t EndSignature = 0x06054b50;
constexpr size_t LocalSize = 30, CentralSize = 46, EndSize = 22;
constexpr uint16_t Stored = 0, Deflated = 8;
// Encrypted, sizes in a data descriptor after the data, strong encryption, masked header.
constexpr uint16_t UnsupportedFlags = 0x0001 | 0x0008 | 0x0040 | 0x2000;
// In a 32-bit size field this value says that the real size stands in a zip64 extra field. Reading
// refuses it, and writing keeps its sizes and offsets below it.
constexpr uint32_t Zip64Marker = 0xFFFFFFFF;

// Builds the number from its highest byte down: the bytes 50 4B 03 04 give 0x04034b50. The cast to
// unsigned char stops bytes above 0x7F from being sign-extended. The caller must have made sure
// that at + bytes lies within s.
uint32_t Get(std::string_view s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}

// Overwrites bytes that are already there and never lengthens s, so a record is appended first and
// patched afterwards.
void Put(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        s[at + static_cast<size_t>(i)] = static_cast<char>(v & 0xFF);
}

// Offsets into the archive, each end being one past the last byte. Name is a view of the archive's
// own bytes, so an Entry must not outlive them.
struct Entry
{
    size_t Central = 0, CentralEnd = 0; // its central directory record
    size_t Local = 0, Data = 0, DataEnd = 0; // its local header, data and their end
    std::string_view Name;
    uint16_t Method = 0;
    uint32_t Crc = 0, UnpackedSize = 0;
};

// The entries of a plain archive, or nothing.
std::optional<std::vector<Entry>> ReadEntries(std::string_view zip, size_t& endRecord)
{
    if (zip.size() < EndSize)
        return std::nullopt;
    // The end record, after which only its comment may follow.
    size_t end = zip.size() - EndSize;
    for (;; --end) {
        // The comment length at +20 has to reach exactly to the end of the archive, so signature
        // bytes that merely occur inside a comment are passed over. With a 5-byte comment the
        // record is found 27 bytes before the end.
        if (Get(zip, end, 4) == EndSignature && end + EndSize + Get(zip, end + 20, 2) == zip.size())
            break;
        // The comment length is a 16-bit field, so the record cannot begin further back than this.
        // Position 0 is tested before the loop's decrement, which would wrap the unsigned offset.
        if (end == 0 || zip.size() - end > EndSize + 0xFFFF)
            return std::nullopt;
    }
    const uint32_t count = Get(zip, end + 10, 2);
    const size_t directorySize = Get(zip, end + 12, 4), directory = Get(zip, end + 16, 4);
    // Both disk numbers must be 0 and the two entry counts equal. The directory must also end
    // where the end record begins.
    if (Get(zip, end + 4, 2) != 0 || Get(zip, end + 6, 2) != 0 || Get(zip, end + 8, 2) != count
        || directory + directorySize != end)
        return std::nullopt;
    std::vector<Entry> entries;
    // `next` is where the previous entry's data ended. Requiring each local header to begin there
    // rules out gaps and overlaps; the rewrite copies entries alone, so bytes in a gap would be
    // lost.
    size_t at = directory, next = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < CentralSize || Get(zip, at, 4) != CentralSignature)
            return std::nullopt;
        Entry e;
        e.Central = at;
        // The 46 fixed bytes are followed by name, extra field and comment. For "content.xml"
        // without the other two, the record takes 46 + 11 = 57 bytes.
        e.CentralEnd
            = at + CentralSize + Get(zip, at + 28, 2) + Get(zip, at + 30, 2) + Get(zip, at + 32, 2);
        const uint16_t flags = static_cast<uint16_t>(Get(zip, at + 8, 2));
        e.Method = static_cast<uint16_t>(Get(zip, at + 10, 2));
        e.Crc = Get(zip, at + 16, 4);
        const uint32_t packed = Get(zip, at + 20, 4);
        e.UnpackedSize = Get(zip, at + 24, 4);
        e.Local = Get(zip, at + 42, 4);
        if (e.CentralEnd > end || (flags & UnsupportedFlags) != 0
            || (e.Method != Stored && e.Method != Deflated) || packed == Zip64Marker
            || e.UnpackedSize == Zip64Marker || Get(zip, at + 34, 2) != 0 || e.Local != next)
            return std::nullopt;
        const size_t nameLength = Get(zip, at + 28, 2);
        e.Name = zip.substr(at + CentralSize, nameLength);
        // The local header repeats what the directory says.
        if (directory - e.Local < LocalSize || Get(zip, e.Local, 4) != LocalSignature
            || Get(zip, e.Local + 6, 2) != flags || Get(zip, e.Local + 8, 2) != e.Method
            || Get(zip, e.Local + 14, 4) != e.Crc || Get(zip, e.Local + 18, 4) != packed
            || Get(zip, e.Local + 22, 4) != e.UnpackedSize
            || Get(zip, e.Local + 26, 2) != nameLength)
            return std::nullopt;
        // The extra field's length is read from the local header because it may differ from the
        // one in the directory.
        e.Data = e.Local + LocalSize + nameLength + Get(zip, e.Local + 28, 2);
        e.DataEnd = e.Data + packed;
        if (e.DataEnd > directory || zip.substr(e.Local + LocalSize, nameLength) != e.Name)
            return std::nullopt;
        entries.push_back(e);
        at = e.CentralEnd;
        next = e.DataEnd;
    }
    // The counted records must fill the directory, and the last entry's data must touch it. An
    // archive made of an end record alone passes, with no entries.
    if (at != end || next != directory)
        return std::nullopt;
    endRecord = end;
    return entries;
}

uint32_t Crc32(std::string_view data)
{
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
        reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Zip holds bare deflate data, and the negative window bits tell zlib to expect no header or
// trailer of its own. The buffer has exactly the size the directory records.
std::optional<std::string> Inflate(std::string_view packed, uint32_t size)
{
    std::string out(size, '\0');
    z_stream z {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    // The stream has to end just as input and output both run out. Data that unpacks to fewer or
    // more bytes than recorded is refused, and so are bytes left over after the stream.
    const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_in == 0 && z.avail_out == 0;
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

std::optional<std::string> Deflate(std::string_view data)
{
    z_stream z {};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return std::nullopt;
    // deflateBound gives an upper limit for these settings, so one call with Z_FINISH has room for
    // the whole result.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool whole = deflate(&z, Z_FINISH) == Z_STREAM_END;
    // Cuts off the unused tail of the buffer, which would otherwise be counted in the packed size.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> RewriteZipEntry(std::string_view zip, std::string_view name,
    const std::function<std::optional<std::string>(std::string_view)>& edit)
{
    size_t end = 0;
    const auto entries = ReadEntries(zip, end);
    if (!entries)
        return std::nullopt;
    const Entry* target = nullptr;
    for (const Entry& e : *entries)
        if (e.Name == name) {
            if (target)
                return std::nullopt;
            target = &e;
        }
    if (!target)
        return std::nullopt;
    const std::string_view packed = zip.substr(target->Data, target->DataEnd - target->Data);
    const auto text = target->Method == Stored ? std::optional<std::string>(packed)
                                               : Inflate(packed, target->UnpackedSize);
    // The size is compared before the CRC. For a stored entry this is where packed and unpacked
    // sizes are found to disagree; the edit sees the text only after both tests.
    if (!text || text->size() != target->UnpackedSize || Crc32(*text) != target->Crc)
        return std::nullopt;
    const auto edited = edit(*text);
    if (!edited || edited->size() >= Zip64Marker)
        return std::nullopt;
    // The method field is copied unchanged into the new headers, so the data must be packed in the
    // way it was before.
    const auto repacked = target->Method == Stored ? edited : Deflate(*edited);
    if (!repacked || repacked->size() >= Zip64Marker)
        return std::nullopt;
    const uint32_t crc = Crc32(*edited);

    // The entries in their order, then the directory with the new offsets, then the end record.
    std::string out;
    out.reserve(zip.size() + repacked->size());
    std::vector<size_t> offsets;
    for (const Entry& e : *entries) {
        offsets.push_back(out.size());
        // `target` points into `entries`, so comparing addresses identifies the entry.
        if (&e != target) {
            out.append(zip.substr(e.Local, e.DataEnd - e.Local));
            continue;
        }
        const size_t header = out.size();
        out.append(zip.substr(e.Local, e.Data - e.Local));
        Put(out, header + 14, crc, 4);
        Put(out, header + 18, static_cast<uint32_t>(repacked->size()), 4);
        Put(out, header + 22, static_cast<uint32_t>(edited->size()), 4);
        out.append(*repacked);
    }
    const size_t directory = out.size();
    // Entries behind the target move by the change in its packed size: if that grows from 1000 to
    // 1040 bytes, a header at 5000 goes to 5040. Hence each record takes its offset from the first
    // pass.
    for (size_t i = 0; i < entries->size(); ++i) {
        const Entry& e = (*entries)[i];
        const size_t record = out.size();
        out.append(zip.substr(e.Central, e.CentralEnd - e.Central));
        Put(out, record + 42, static_cast<uint32_t>(offsets[i]), 4);
        if (&e == target) {
            Put(out, record + 16, crc, 4);
            Put(out, record + 20, static_cast<uint32_t>(repacked->size()), 4);
            Put(out, record + 24, static_cast<uint32_t>(edited->size()), 4);
        }
    }
    const size_t endRecord = out.size();
    // Each offset written and the directory's start and size are no greater than this position, so
    // one test shows that they fit their 32-bit fields.
    if (endRecord >= Zip64Marker)
        return std::nullopt;
    // Copying the old end record keeps the entry counts and the archive comment; the directory's
    // size and start are the two fields that change.
    out.append(zip.substr(end));
    Put(out, endRecord + 12, static_cast<uint32_t>(endRecord - directory), 4);
    Put(out, endRecord + 16, static_cast<uint32_t>(directory), 4);
    return out;
}

// Flags, methods, names and the order of entries are not looked at, so an archive that
// RewriteZipEntry refuses can still pass here.
bool IsWholeZip(std::string_view zip)
{
    if (zip.size() < EndSize)
        return false;
    size_t end = zip.size() - EndSize;
    while (
        Get(zip, end, 4) != EndSignature || end + EndSize + Get(zip, end + 20, 2) != zip.size()) {
        if (end == 0 || zip.size() - end > EndSize + 0xFFFF)
            return false;
        --end;
    }
    const uint32_t count = Get(zip, end + 10, 2);
    const size_t directorySize = Get(zip, end + 12, 4), directory = Get(zip, end + 16, 4);
    if (directory + directorySize != end)
        return false;
    size_t at = directory;
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < CentralSize || Get(zip, at, 4) != CentralSignature)
            return false;
        const size_t local = Get(zip, at + 42, 4);
        // The first comparison guards the unsigned subtraction after it, which would wrap for an
        // offset beyond the directory.
        if (local > directory || directory - local < LocalSize
            || Get(zip, local, 4) != LocalSignature)
            return false;
        at += CentralSize + Get(zip, at + 28, 2) + Get(zip, at + 30, 2) + Get(zip, at + 32, 2);
    }
    return at == end;
}

std::optional<std::string> AddParagraphKeeps(std::string_view content,
    const std::set<std::string>& keepWithNext, const std::set<std::string>& keepTogether)
{
    constexpr std::string_view FoNamespace
        = R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")";
    constexpr std::string_view Open = "<office:automatic-styles>";
    constexpr std::string_view Close = "</office:automatic-styles>";
    const size_t open = content.find(Open);
    const size_t close = content.find(Close);
    // A missing namespace gives npos, which counts as "after the styles" and is refused too. The
    // declaration must come earlier because the added attributes use its prefix.
    if ((keepWithNext.empty() && keepTogether.empty()) || content.find(FoNamespace) > open
        || open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    // The view begins at 0, so positions found in it are valid in `content` as well. Styles after
    // the closing tag are not searched.
    const std::string_view styles = content.substr(0, close);
    std::set<std::string> names = keepWithNext;
    names.insert(keepTogether.begin(), keepTogether.end());
    // Where each style's paragraph properties end, and what goes there.
    std::map<size_t, std::string> inserts;
    for (const std::string& name : names) {
        // The closing quote belongs to the search text, so "P1" does not match "P10".
        const std::string start = "<style:style style:name=\"" + name + "\"";
        const size_t at = styles.find(start, open);
        if (at == std::string_view::npos || styles.find(start, at + 1) != std::string_view::npos)
            return std::nullopt;
        const size_t styleEnd = styles.find("</style:style>", at);
        const size_t tag = styles.find("<style:paragraph-properties", at);
        const size_t family = styles.find(R"(style:family="paragraph")", at);
        // Demands the order family, paragraph properties, end of style. A search that found
        // nothing gives npos, the largest value, and fails the same comparisons.
        if (styleEnd == std::string_view::npos || tag > styleEnd || family > tag)
            return std::nullopt;
        const size_t tagEnd = styles.find('>', tag);
        const std::string_view properties = styles.substr(tag, tagEnd - tag);
        std::string rules;
        if (keepWithNext.count(name)) {
            // An attribute given twice would make the XML ill-formed.
            if (properties.find("fo:keep-with-next=") != std::string_view::npos)
                return std::nullopt;
            rules += R"( fo:keep-with-next="always")";
        }
        if (keepTogether.count(name)) {
            if (properties.find("fo:keep-together=") != std::string_view::npos)
                return std::nullopt;
            rules += R"( fo:keep-together="always")";
        }
        // In a self-closing tag the rules go before the slash, otherwise before the closing
        // bracket. They begin with a space, which parts them from what stands in front.
        inserts[content[tagEnd - 1] == '/' ? tagEnd - 1 : tagEnd] = rules;
    }
    std::string out(content);
    // Works from the last position to the first, so that an insertion at 300 does not shift the
    // one still due at 100.
    for (auto i = inserts.rbegin(); i != inserts.rend(); ++i)
        out.insert(i->first, i->second);
    return out;
}

} // namespace quelmora::report
