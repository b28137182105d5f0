// XLSX: a zip archive (read with minizip from memory) of XML parts (parsed
// with expat as they are unpacked, so a sheet of a million rows never sits
// in memory as text). The workbook part names the sheets, its relations
// part says which file holds each one, the shared-strings part holds the
// texts that cells refer to by number.
#include "core/import/xlsx_reader.hpp"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>

namespace kalvo {

namespace {

// ---------------------------------------------------------------------------
// The archive, read from memory through minizip's file-function table.

struct MemoryFile {
    // A view, not a copy: the caller's bytes must outlive the archive that reads from them.
    std::string_view bytes;
    std::uint64_t position = 0;
};

// The opaque pointer already is the MemoryFile, so it doubles as the stream that minizip passes to
// the other callbacks.
voidpf ZCALLBACK memory_open(voidpf opaque, const void*, int) { return opaque; }
// Near the end the count comes back short: with 100 bytes, position 90 and a request for 64, it
// copies 10 and returns 10; at the end it returns 0.
uLong ZCALLBACK memory_read(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    // The inner min keeps this unsigned subtraction from wrapping if the position were past the
    // end.
    const std::uint64_t left = file->bytes.size() - std::min<std::uint64_t>(file->position, file->bytes.size());
    const uLong n = static_cast<uLong>(std::min<std::uint64_t>(size, left));
    if (n > 0) std::memcpy(buffer, file->bytes.data() + file->position, n);
    file->position += n;
    return n;
}
uLong ZCALLBACK memory_write(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK memory_tell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }
// Returns 0 for success and -1 for failure, as minizip expects. The end itself is a valid
// position; anything beyond it is refused and leaves the position as it was.
long ZCALLBACK memory_seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = file->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    // The offset is tested alone first. Once it and the base are both known to be no more than the
    // size, their sum cannot wrap round and pass the second test.
    if (offset > file->bytes.size() || base + offset > file->bytes.size()) return -1;
    file->position = base + offset;
    return 0;
}
// Nothing to release: the bytes belong to the caller.
int ZCALLBACK memory_close(voidpf, voidpf) { return 0; }
int ZCALLBACK memory_error(voidpf, voidpf) { return 0; }

// Stopped is the sink's decision rather than a fault of the archive, so the caller must know the
// reason itself.
enum class PartStatus : std::uint8_t { Ok, Missing, Broken, Bomb, Stopped };

// Owns the minizip handle and lends out one part at a time through stream. Copying is deleted
// because minizip holds a pointer to file_ and the handle must be closed once.
class ZipArchive {
public:
    explicit ZipArchive(std::string_view bytes) : file_{bytes, 0} {
        zlib_filefunc64_def functions{};
        functions.zopen64_file = memory_open;
        functions.zread_file = memory_read;
        functions.zwrite_file = memory_write;
        functions.ztell64_file = memory_tell;
        functions.zseek64_file = memory_seek;
        functions.zclose_file = memory_close;
        functions.zerror_file = memory_error;
        functions.opaque = &file_;
        // The name can be empty because memory_open ignores it. A null result means minizip found
        // no zip structure, which ok() reports.
        zip_ = unzOpen2_64("", &functions);
    }
    ~ZipArchive() {
        if (zip_ != nullptr) unzClose(zip_);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool ok() const { return zip_ != nullptr; }

    // Hands the unpacked bytes of part `name` to `sink` block by block;
    // Stopped when the sink returns false.
    PartStatus stream(const std::string& name, const std::function<bool(std::string_view)>& sink) {
        // The 2 asks minizip to ignore case, so a part stored as xl/SharedStrings.xml is found as
        // well.
        if (unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK) return PartStatus::Missing;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return PartStatus::Broken;
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return PartStatus::Broken;
        PartStatus status = PartStatus::Ok;
        std::uint64_t part_unpacked = 0;
        const std::uint64_t packed = info.compressed_size;
        std::vector<char> block(64 * 1024);
        for (;;) {
            const int n = unzReadCurrentFile(zip_, block.data(), static_cast<unsigned>(block.size()));
            if (n < 0) {
                status = PartStatus::Broken;
                break;
            }
            if (n == 0) break;
            part_unpacked += static_cast<std::uint64_t>(n);
            // Two counts run side by side: unpacked_ adds up over all parts streamed from this
            // archive, part_unpacked covers this part alone. The ratio is tested only above the
            // floor, so a small but very repetitive part still passes.
            unpacked_ += static_cast<std::uint64_t>(n);
            // The sizes the archive states are not trusted: what counts is
            // what actually comes out.
            if (unpacked_ > kXlsxMaxUnpacked ||
                (part_unpacked > kXlsxBombFloor && part_unpacked / kXlsxBombRatio > packed)) {
                status = PartStatus::Bomb;
                break;
            }
            // The view points into the reused block, so a sink must copy whatever it wants to
            // keep.
            if (!sink({block.data(), static_cast<std::size_t>(n)})) {
                status = PartStatus::Stopped;
                break;
            }
        }
        // Reached on every way out of the loop, so the part is closed after a failure too. The
        // result of closing counts only after a complete read and does not hide an earlier Bomb or
        // Stopped.
        const int closed = unzCloseCurrentFile(zip_);
        if (status == PartStatus::Ok && closed != UNZ_OK) status = PartStatus::Broken;  // CRC mismatch
        return status;
    }

private:
    MemoryFile file_;
    unzFile zip_ = nullptr;
    std::uint64_t unpacked_ = 0;
};

// ---------------------------------------------------------------------------
// XML parts, parsed with namespaces resolved: element and attribute names
// arrive as "namespace|local", and only the local part is compared, so a
// writer's choice of prefixes does not matter.

std::string_view local_name(const XML_Char* name) {
    std::string_view full(name);
    // The last bar is the separator, since a namespace may hold a bar but an XML name cannot:
    // "a|b|sheet" gives "sheet".
    const std::size_t bar = full.rfind('|');
    return bar == std::string_view::npos ? full : full.substr(bar + 1);
}

// Expat passes names and values in turn, ended by a null, hence the step of two. The returned view
// points into expat's memory and is good only during the callback, so handlers copy what they
// keep.
std::optional<std::string_view> attribute(const XML_Char** attributes, std::string_view local) {
    for (int i = 0; attributes[i] != nullptr; i += 2)
        if (local_name(attributes[i]) == local) return std::string_view(attributes[i + 1]);
    return std::nullopt;
}

// What a part's reader implements. The calls come in document order, with local names, while the
// part is still being unpacked, so a handler has to remember where it is in its own flags.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view element, const XML_Char** attributes) = 0;
    virtual void end(std::string_view element) = 0;
    virtual void text(std::string_view) {}
    bool failed = false;  // set by a handler to stop the parse
};

enum class XmlStatus : std::uint8_t { Ok, Missing, Broken, Bomb, TooLarge };

// Joins expat's C callbacks to an XmlHandler: the parser passes itself as user data, and each
// static callback casts it back and forwards the event. The handler is held by reference and must
// outlive the parser.
class XmlParser {
public:
    // The bar given here is the separator that local_name looks for; the two must stay the same.
    explicit XmlParser(XmlHandler& handler) : handler_(handler), parser_(XML_ParserCreateNS(nullptr, '|')) {
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlParser::on_start, &XmlParser::on_end);
        XML_SetCharacterDataHandler(parser_, &XmlParser::on_text);
        // Workbook parts never declare a document type; one that does is
        // refused before it can define entities.
        XML_SetStartDoctypeDeclHandler(parser_, &XmlParser::on_doctype);
    }
    ~XmlParser() { XML_ParserFree(parser_); }
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    bool feed(std::string_view bytes, bool last) {
        // XML_Parse takes its length as an int, so a larger block would not survive the cast
        // below.
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
        // Malformed XML and a handler's own stop both come back as false. A handler that needs
        // them told apart keeps a flag of its own, as SharedStringsHandler does with too_large.
        return XML_Parse(parser_, bytes.data(), static_cast<int>(bytes.size()), last ? 1 : 0) == XML_STATUS_OK &&
               !handler_.failed;
    }

private:
    static void XMLCALL on_start(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto* me = static_cast<XmlParser*>(self);
        me->handler_.start(local_name(name), attributes);
        me->stop_if_failed();
    }
    static void XMLCALL on_end(void* self, const XML_Char* name) {
        auto* me = static_cast<XmlParser*>(self);
        me->handler_.end(local_name(name));
        me->stop_if_failed();
    }
    // Expat may deliver one run of text in several calls, and the text has no terminating null.
    // Handlers therefore append piece by piece and take a value only at its end tag.
    static void XMLCALL on_text(void* self, const XML_Char* text, int length) {
        auto* me = static_cast<XmlParser*>(self);
        me->handler_.text({text, static_cast<std::size_t>(length)});
        me->stop_if_failed();
    }
    static void XMLCALL on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* me = static_cast<XmlParser*>(self);
        me->handler_.failed = true;
        me->stop_if_failed();
    }
    // XML_FALSE makes the stop final: XML_Parse returns an error and the parser cannot be resumed.
    void stop_if_failed() {
        if (handler_.failed) XML_StopParser(parser_, XML_FALSE);
    }

    XmlHandler& handler_;
    XML_Parser parser_;
};

// Unpacks and parses in step: each block goes straight to expat, and the first one it refuses also
// ends the unpacking.
XmlStatus parse_part(ZipArchive& zip, const std::string& name, XmlHandler& handler) {
    XmlParser parser(handler);
    // Starts true because the sink is not called for an empty part; the closing feed then finds no
    // root element and the part counts as Broken.
    bool xml_ok = true;
    const PartStatus status = zip.stream(name, [&](std::string_view block) {
        xml_ok = parser.feed(block, false);
        return xml_ok;
    });
    switch (status) {
    case PartStatus::Missing: return XmlStatus::Missing;
    case PartStatus::Broken: return XmlStatus::Broken;
    case PartStatus::Bomb: return XmlStatus::Bomb;
    // Stopped can only come from a failed feed, so xml_ok is already false and the result is
    // Broken.
    case PartStatus::Stopped:
    case PartStatus::Ok: break;
    }
    // The empty last feed tells expat that the document is over. Without it, a part cut off in the
    // middle of an element would pass as complete.
    if (xml_ok) xml_ok = parser.feed({}, true);
    return xml_ok ? XmlStatus::Ok : XmlStatus::Broken;
}

// Text gathered for one value, kept to the size a spreadsheet cell may
// hold (32,767 characters; here 4 bytes each) so one huge text node cannot
// take the memory.
constexpr std::size_t kMaxCellBytes = 32767 * 4;

void gather(std::string& into, std::string_view text) {
    // The limit is 131,068 bytes: with 131,000 gathered, a piece of 100 adds its first 68. The
    // rest is dropped without an error.
    if (into.size() < kMaxCellBytes) into.append(text.substr(0, kMaxCellBytes - into.size()));
}

// ---------------------------------------------------------------------------
// Workbook: sheet names and relation ids; relations: id -> part name.

struct SheetEntry {
    std::string name;
    // The id that RelationsHandler later looks up to find the sheet's part.
    std::string relation;
};

class WorkbookHandler : public XmlHandler {
public:
    std::vector<SheetEntry> sheets;
    void start(std::string_view element, const XML_Char** attributes) override {
        // Sheets past the limit are left out without failing the workbook.
        if (element != "sheet" || sheets.size() >= kMaxSheets) return;
        // A missing attribute becomes an empty string, so the entry still takes its place and
        // positions match the order of the sheets. Names are compared exactly, so "id" does not
        // match a sheetId attribute.
        sheets.push_back({std::string(attribute(attributes, "name").value_or("")),
                          std::string(attribute(attributes, "id").value_or(""))});
    }
    void end(std::string_view) override {}

private:
    static constexpr std::size_t kMaxSheets = 4096;
};

class RelationsHandler : public XmlHandler {
public:
    explicit RelationsHandler(std::string_view wanted) : wanted_(wanted) {}
    std::optional<std::string> target;
    void start(std::string_view element, const XML_Char** attributes) override {
        // The first relation with the wanted id wins; later ones are skipped.
        if (element != "Relationship" || target) return;
        if (attribute(attributes, "Id").value_or("") == wanted_) target = attribute(attributes, "Target").value_or("");
    }
    void end(std::string_view) override {}

private:
    std::string wanted_;
};

// A relation's target as a part name: relative to the workbook's folder,
// or from the archive's root when it starts with a slash.
std::string part_name(std::string_view target) {
    // "/xl/worksheets/sheet1.xml" only loses its slash, while "worksheets/sheet1.xml" gains "xl/"
    // below; both name the same part.
    if (target.starts_with('/')) return std::string(target.substr(1));
    std::string name = "xl/";
    // The workbook's folder is one level below the root, so the first "../" clears it and further
    // ones change nothing: "../data/a.xml" becomes "data/a.xml".
    while (target.starts_with("../")) {
        target.remove_prefix(3);
        name.clear();
    }
    return name + std::string(target);
}

// ---------------------------------------------------------------------------
// Shared strings: each <si> is one text, the runs' <t> joined; phonetic
// guides (<rPh>) are not part of the text.

class SharedStringsHandler : public XmlHandler {
public:
    // Cells refer to these by position, so the order of the part must be kept.
    std::vector<std::string> strings;
    void start(std::string_view element, const XML_Char**) override {
        if (element == "si") {
            current_.clear();
            in_item_ = true;
        } else if (element == "rPh") {
            ++phonetic_depth_;
        } else if (element == "t" && in_item_ && phonetic_depth_ == 0) {
            // A <t> counts only inside an item and outside a phonetic guide, whose reading would
            // otherwise be joined to the text.
            in_text_ = true;
        }
    }
    void end(std::string_view element) override {
        if (element == "si" && in_item_) {
            // Counting the string object as well lets a flood of empty items reach the 1 GiB limit
            // too.
            bytes_ += current_.size() + sizeof(std::string);
            if (bytes_ > kMaxBytes || strings.size() >= kMaxTableCells) {
                too_large = true;
                // Stops the parse, which then reports Broken; too_large is what lets read_xlsx
                // give the true reason.
                failed = true;
                return;
            }
            // Empty items are stored too. Skipping one would shift the number of each text after
            // it.
            strings.push_back(std::move(current_));
            // A moved-from string has no promised content, so it is emptied explicitly.
            current_.clear();
            in_item_ = false;
        } else if (element == "rPh" && phonetic_depth_ > 0) {
            --phonetic_depth_;
        } else if (element == "t") {
            in_text_ = false;
        }
    }
    void text(std::string_view text) override {
        if (in_text_) gather(current_, text);
    }
    bool too_large = false;

private:
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 30;
    std::string current_;
    bool in_item_ = false;
    bool in_text_ = false;
    int phonetic_depth_ = 0;
    std::uint64_t bytes_ = 0;
};

// ---------------------------------------------------------------------------
// The sheet: <row r="n"> holding <c r="B3" t="type"><v>..</v></c>, or an
// inline string <c t="inlineStr"><is><t>..</t></is></c>.

// "B3" -> column 1, row 2 (zero-based); nothing when malformed or past the
// sheet's limits.
struct CellPlace {
    std::size_t column = 0;
    std::size_t row = 0;
};
std::optional<CellPlace> parse_reference(std::string_view reference) {
    std::size_t i = 0, column = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
        // Base 26 with A as 1, not 0: "AB" gives 1 * 26 + 2 = 28, which is returned as column 27.
        column = column * 26 + static_cast<std::size_t>(reference[i] - 'A' + 1);
        // Tested at each letter, so a long run of letters is refused before the number can
        // overflow.
        if (column > kMaxTableColumns) return std::nullopt;
        ++i;
    }
    std::size_t row = 0;
    auto [end, error] = std::from_chars(reference.data() + i, reference.data() + reference.size(), row);
    // i is 0 when no capital letter came first, as in "3" or "b3". Refusing row 0 also keeps row -
    // 1 from wrapping.
    if (i == 0 || error != std::errc() || end != reference.data() + reference.size() || row == 0 ||
        row > kMaxTableRows)
        return std::nullopt;
    return CellPlace{column - 1, row - 1};
}

// The whole text has to be digits: "12" gives 12, while "12a", "-1", " 1" and a number too large
// for size_t give nothing.
std::optional<std::size_t> parse_index(std::string_view text) {
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Follows the nesting of row, cell and value through flags, gathers one value at a time and hands
// it to the builder at the cell's end tag. The shared strings must be complete before this runs,
// because cells are resolved at once.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const std::vector<std::string>& shared, TableBuilder& builder) : shared_(shared), builder_(builder) {}

    void start(std::string_view element, const XML_Char** attributes) override {
        if (element == "row") {
            const auto r = attribute(attributes, "r");
            const auto number = r ? parse_index(*r) : std::nullopt;
            // A readable number outside the sheet stops the parse; one that cannot be read is
            // treated as if it were absent.
            if (number && (*number == 0 || *number > kMaxTableRows)) return fail();
            // A row without a number follows the one before: after r="5", stored as 4, the next is
            // 5. next_row_ starts at 0 for a sheet that gives no numbers.
            row_ = number ? *number - 1 : next_row_;
            next_row_ = row_ + 1;
            next_column_ = 0;
        } else if (element == "c") {
            in_cell_ = true;
            value_.clear();
            const auto r = attribute(attributes, "r");
            if (r) {
                const auto place = parse_reference(*r);
                if (!place) return fail();
                column_ = place->column;
                // The cell's own reference overrides the number of the row around it.
                row_ = place->row;
            } else {
                // Without a reference the cell sits to the right of the previous one: after B3,
                // column 1, it takes column 2.
                column_ = next_column_;
            }
            next_column_ = column_ + 1;
            // A cell that states no type holds a number.
            type_ = std::string(attribute(attributes, "t").value_or("n"));
        } else if (in_cell_ && (element == "v" || (element == "t" && in_inline_))) {
            // <v> counts in any cell, <t> only within <is>. Inside a phonetic guide the flag stays
            // false, so its text is not gathered.
            in_value_ = phonetic_depth_ == 0;
        } else if (in_cell_ && element == "is") {
            in_inline_ = true;
        } else if (element == "rPh") {
            ++phonetic_depth_;
        }
    }

    void end(std::string_view element) override {
        if (element == "c" && in_cell_) {
            in_cell_ = false;
            // Cells with no text are passed on too; the builder counts their row but stores
            // nothing.
            if (builder_.add(row_, column_, cell_text()) == TableBuilder::Status::TooLarge) return fail();
        } else if (element == "v" || element == "t") {
            in_value_ = false;
        } else if (element == "is") {
            in_inline_ = false;
        } else if (element == "rPh" && phonetic_depth_ > 0) {
            --phonetic_depth_;
        } else if (element == "row") {
            // Counts rows that hold no cells, so the gaps between filled rows show in row_count.
            if (builder_.see_row(row_) == TableBuilder::Status::TooLarge) return fail();
        }
    }

    void text(std::string_view text) override {
        if (in_value_) gather(value_, text);
    }

private:
    void fail() { failed = true; }

    std::string cell_text() const {
        if (type_ == "s") {
            // A number that is malformed or past the end of the list gives an empty cell instead
            // of failing the sheet.
            const auto index = parse_index(trim_spaces(value_));
            return index && *index < shared_.size() ? shared_[*index] : std::string();
        }
        // A boolean is stored as a digit; anything other than "1" reads as FALSE, an empty value
        // included.
        if (type_ == "b") return trim_spaces(value_) == "1" ? "TRUE" : "FALSE";
        if (type_ == "n") return number_as_shown(trim_spaces(value_));
        return value_;  // inlineStr, str (a formula's text), e (an error such as #N/A), d (ISO date)
    }

    // Both are borrowed from read_xlsx, which keeps them alive during the parse and takes the
    // table from the builder afterwards.
    const std::vector<std::string>& shared_;
    TableBuilder& builder_;
    std::size_t row_ = 0, next_row_ = 0, column_ = 0, next_column_ = 0;
    std::string type_;
    std::string value_;
    bool in_cell_ = false, in_value_ = false, in_inline_ = false;
    int phonetic_depth_ = 0;
};

// Missing means NotXlsx because a workbook or sheet part has to be there. The shared strings may
// be absent, so read_xlsx lets that case through before asking here.
ImportProblem problem_of(XmlStatus status) {
    switch (status) {
    case XmlStatus::Ok: return ImportProblem::None;
    case XmlStatus::Bomb: return ImportProblem::ZipBomb;
    case XmlStatus::TooLarge: return ImportProblem::TableTooLarge;
    case XmlStatus::Missing:
    case XmlStatus::Broken: return ImportProblem::NotXlsx;
    }
    return ImportProblem::NotXlsx;
}

// The sheet's part: through the workbook's relations, or the usual name
// when a workbook has no relations part.
std::string sheet_part(ZipArchive& zip, const SheetEntry& entry, std::size_t index) {
    RelationsHandler relations(entry.relation);
    // A relations part that cannot be parsed, or lacks the id, also leads to the usual name.
    if (parse_part(zip, "xl/_rels/workbook.xml.rels", relations) == XmlStatus::Ok && relations.target)
        return part_name(*relations.target);
    // File names count from 1, so index 0 gives sheet1.xml.
    return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

}  // namespace

// Reads the parts in the order they depend on each other: the workbook for the sheet list, the
// shared strings, then the one sheet asked for. The first failure returns at once with its problem
// set and the table empty.
XlsxSheetTable read_xlsx(std::string_view bytes, std::size_t sheet) {
    XlsxSheetTable result;
    ZipArchive zip(bytes);
    if (!zip.ok()) {
        result.problem = ImportProblem::NotXlsx;
        return result;
    }
    WorkbookHandler workbook;
    if (const XmlStatus status = parse_part(zip, "xl/workbook.xml", workbook); status != XmlStatus::Ok) {
        result.problem = problem_of(status);
        return result;
    }
    if (workbook.sheets.empty()) {
        result.problem = ImportProblem::NotXlsx;
        return result;
    }
    // Filled in before the index is checked, so a NoSuchSheet result still lists the sheets that
    // exist.
    for (const SheetEntry& entry : workbook.sheets) result.sheet_names.push_back(entry.name);
    if (sheet >= workbook.sheets.size()) {
        result.problem = ImportProblem::NoSuchSheet;
        return result;
    }
    result.sheet = sheet;

    SharedStringsHandler shared;
    const XmlStatus shared_status = parse_part(zip, "xl/sharedStrings.xml", shared);
    // Tested before the status, which says just Broken after a handler stops the parse and would
    // turn into NotXlsx.
    if (shared.too_large) {
        result.problem = ImportProblem::TableTooLarge;
        return result;
    }
    if (shared_status != XmlStatus::Ok && shared_status != XmlStatus::Missing) {  // a workbook without texts has none
        result.problem = problem_of(shared_status);
        return result;
    }

    TableBuilder builder;
    SheetHandler cells(shared.strings, builder);
    const XmlStatus status = parse_part(zip, sheet_part(zip, workbook.sheets[sheet], sheet), cells);
    // The builder's flag comes first for the same reason: the stop it caused would otherwise be
    // taken for a malformed sheet.
    if (builder.too_large()) {
        result.problem = ImportProblem::TableTooLarge;
        return result;
    }
    result.problem = problem_of(status);
    // Cells gathered before a failure stay in the builder and are discarded with it.
    if (result.problem == ImportProblem::None) result.table = builder.finish();
    return result;
}

}  // namespace kalvo
