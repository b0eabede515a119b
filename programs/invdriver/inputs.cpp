/*
 * Turns the texts of the main input, the template and the instruction file into structures, checks
 * these against each other and fills the template with parameter values. A file's text comes
 * through ReadInput, which bounds its size; Lines then bounds and splits it, and Words cuts a line
 * into items. The main input goes on through Blocks, whose bodies are read either as keywords or
 * as a table. Parsing ends at the first thing that does not fit, with an InputError naming the
 * file and, where there is one, the line. CheckRunInputs needs the results of all three parsers
 * and belongs before the first FillTemplate, which pairs parameters and values by position alone.
 */
#include "inputs.h"

#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "inputerror.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace quelmora::invdriver {

using text::QuotedText;
using text::ShownPath;

namespace {

// Gives the form in which keywords, block names, parameter names and observation names are
// compared; the names of parameters and observations are stored as written, so both sides of a
// comparison must pass through here. The lambda takes an unsigned char because std::tolower is
// undefined for a negative char, which a byte above 127 can be.
std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Only space and tab separate words. Carriage returns and line feeds need no place here, as Lines
// has taken them off before a line is cut.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blank-separated words of a line; a word in double quotes may hold blanks.
std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::string word;
        // A quote counts only as the first character of a word. In Command = "a b" the words are
        // Command, = and a b, but Command="a b" is cut at its blank into Command="a and b", so a
        // quoted value needs a blank before its quote.
        if (line[i] == '"') {
            // A quote that is never closed takes the rest of the line as its word. After a closing
            // quote the next word may begin at once, without a blank.
            const size_t close = line.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            word = line.substr(i + 1, end - i - 1);
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else {
            while (i < line.size() && !IsBlank(line[i]))
                word += line[i++];
        }
        if (!word.empty()) // an empty quoted word is no word
            words.push_back(std::move(word));
    }
    return words;
}

// "key=value" items of a line; blanks may stand on either side of "=". A word without "=" is an
// item with an empty value (a flag such as "COLUMNLABELS"). Keys keep their case.
std::vector<std::pair<std::string, std::string>> KeywordItems(
    std::string_view line, const std::string& file, int lineNo)
{
    // Every word is non-empty, as Words drops empty ones, so front() below is allowed. An item
    // gets an empty value only when it is a flag: an "=" with nothing after it throws instead.
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<std::string> words = Words(line);
    for (size_t k = 0; k < words.size(); ++k) {
        std::string word = words[k];
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            // "key =value", "key = value" or a flag
            if (k + 1 < words.size() && words[k + 1].front() == '=') {
                // The next word begins with "=": in "key =5" the value is the rest of that word,
                // in "key = 5" the rest is empty and the word after it is taken. Moving k past
                // each word used keeps the value from being read again as an item.
                std::string value = words[k + 1].substr(1);
                k += 1;
                if (value.empty()) {
                    if (k + 1 >= words.size())
                        throw InputError(
                            file, lineNo, "no value after \"" + QuotedText(word) + "=\"");
                    value = words[++k];
                }
                items.emplace_back(word, value);
            } else {
                items.emplace_back(word, std::string());
            }
            continue;
        }
        // An "=" at the start of a word is reached here only when no plain word before it has
        // claimed it, as in a line that begins with "=5".
        if (eq == 0)
            throw InputError(file, lineNo, "\"=\" without a keyword");
        // The first "=" divides the word, so a=b=c gives the key a and the value b=c. With nothing
        // behind it, as in "key= 5", the next word is the value, whatever signs it holds.
        std::string value = word.substr(eq + 1);
        if (value.empty()) {
            if (k + 1 >= words.size())
                throw InputError(file, lineNo, "no value after \"" + QuotedText(word) + "\"");
            value = words[++k];
        }
        items.emplace_back(word.substr(0, eq), value);
    }
    return items;
}

// The lines of a file's text, after checking that none is longer than MaxLineLength and that
// there are at most MaxLineCount; the check walks the text in place so that nothing is copied
// before it passes.
std::vector<std::string> Lines(const std::string& text, const std::string& file)
{
    // start is the first character of the current line and lineNo its number from 1. The loop runs
    // one step past the last character so that a last line without a line end is measured too.
    int lineNo = 1;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == '\r' || text[i] == '\n';
        if (!end)
            continue;
        if (i - start > MaxLineLength)
            throw InputError(file, lineNo,
                "the line is longer than " + std::to_string(MaxLineLength) + " characters");
        // CR LF counts as one line end; without this step the LF would count as a further, empty
        // line, and the numbers in messages would drift from the file's.
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        // The count has already moved to the next line, which matters only if text follows: a file
        // of exactly MaxLineCount lines may close its last one with a line end.
        if (++lineNo > MaxLineCount && start < text.size())
            throw InputError(
                file, lineNo, "the file has more than " + std::to_string(MaxLineCount) + " lines");
    }
    return text::SplitLines(text);
}

std::string ReadInput(const std::string& path)
{
    // With the error code file_size does not throw. A size that cannot be found out is not
    // reported here; the read below then succeeds or throws by itself.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > MaxInputBytes)
        throw InputError(path, 0,
            "the file is larger than " + std::to_string(MaxInputBytes >> 20)
                + " MiB, which no input of an inverse run is");
    try {
        return text::ReadTextFile(path);
    } catch (const text::FileError& e) {
        // The shared reader stops a line far past this driver's own bound; say it in the
        // driver's words, as for any other line over its bound.
        if (e.kind() != text::FileError::Kind::LineTooLong)
            throw;
        throw InputError(path, e.line(),
            "the line is longer than " + std::to_string(MaxLineLength) + " characters");
    }
}

// The finite number a text holds, blanks around it ignored, or nothing. Infinity and NaN are
// refused here, so the range tests of the callers compare ordinary numbers only.
std::optional<double> Number(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    auto v = text::ParseDouble(text);
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// The place that messages name, with the value readers that report to it. It holds a reference to
// the file name, so it must not outlive that string. The two failing methods never return, which
// is why YesNo can end on BadValue without a return.
struct Context
{
    const std::string& file;
    int line;
    [[noreturn]] void Fail(const std::string& what) const { throw InputError(file, line, what); }
    [[noreturn]] void BadValue(const std::string& key, const std::string& value) const
    {
        Fail("the value of " + QuotedText(key) + " does not read (\"" + QuotedText(value) + "\")");
    }
    double NumberOf(const std::string& key, const std::string& value) const
    {
        const auto v = Number(value);
        if (!v)
            BadValue(key, value);
        return *v;
    }
    int IntegerOf(const std::string& key, const std::string& value) const
    {
        // The number is read as a double and must be whole: 3.0 gives 3, 3.5 is refused. The bound
        // of 1e9 lies inside the range of a 32-bit int and is tested before the cast, which would
        // be undefined for a value that does not fit.
        const auto v = Number(value);
        if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e9)
            BadValue(key, value);
        return static_cast<int>(*v);
    }
    bool YesNo(const std::string& key, const std::string& value) const
    {
        const std::string v = Lower(value);
        if (v == "yes" || v == "true")
            return true;
        if (v == "no" || v == "false")
            return false;
        BadValue(key, value);
    }
};

// A line of a block with its number in the file, counted from 1. The number has to travel along
// because blank and comment lines are left out of a body, so a position in the body does not tell
// it.
struct Line
{
    std::string text;
    int number;
};

// One BEGIN ... END block.
struct Block
{
    std::string name; // lower case
    // True for BEGIN name TABLE, false for BEGIN name KEYWORDS; ParseMainInput checks that this
    // suits the name.
    bool table = false;
    // Used in messages about the block as a whole, and for a table without any line of its own.
    int beginLine = 0;
    // Holds no blank lines and no comments, so that in a table the first entry is the keyword line
    // and the second the labels, however the file is spaced.
    std::vector<Line> body;
};

// Splits the text into its blocks in file order. A line is judged by its first word alone, without
// regard to case, so a table row cannot have begin or end as its first item, nor one that starts
// with "#".
std::vector<Block> Blocks(const std::string& text, const std::string& file)
{
    std::vector<Block> blocks;
    const auto lines = Lines(text, file);
    // The block being filled, null between blocks. It points into the vector, which may move its
    // elements when it grows; this holds because a block is added only while no other is open.
    Block* open = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const auto words = Words(lines[i]);
        if (words.empty() || words.front().front() == '#')
            continue;
        const std::string first = Lower(words.front());
        if (first == "begin") {
            if (open)
                throw InputError(file, lineNo, "BEGIN inside the block " + QuotedText(open->name));
            if (words.size() < 3)
                throw InputError(file, lineNo, "BEGIN needs a block name and KEYWORDS or TABLE");
            const std::string kind = Lower(words[2]);
            if (kind != "keywords" && kind != "table")
                throw InputError(file, lineNo,
                    "a block is KEYWORDS or TABLE (\"" + QuotedText(words[2]) + "\")");
            blocks.push_back(Block { Lower(words[1]), kind == "table", lineNo, {} });
            open = &blocks.back();
        } else if (first == "end") {
            if (!open)
                throw InputError(file, lineNo, "END without BEGIN");
            // END must repeat the name of its block, so a forgotten END is noticed at the next
            // BEGIN or END instead of letting two blocks run together.
            if (words.size() < 2 || Lower(words[1]) != open->name)
                throw InputError(
                    file, lineNo, "END does not close the block " + QuotedText(open->name));
            open = nullptr;
        } else {
            if (!open)
                throw InputError(file, lineNo, "text outside a BEGIN ... END block");
            open->body.push_back(Line { lines[i], lineNo });
        }
    }
    if (open)
        throw InputError(file, static_cast<int>(lines.size()),
            "the block " + QuotedText(open->name) + " has no END");
    return blocks;
}

// Stores the keywords of one block in the control data. Block and key are tested together, so a
// known keyword in the wrong block is an error like an unknown one. A plain setting given twice
// keeps its last value; the command, the group name and the file names may come once. DataExchange
// must be yes or no but is not stored, and CommandID and Category are accepted with any value.
void ReadKeywords(
    const Block& block, MainInput& in, const std::string& file, std::map<std::string, int>& seen)
{
    ControlData& c = in.control;
    for (const Line& line : block.body) {
        const Context ctx { file, line.number };
        for (const auto& [name, value] : KeywordItems(line.text, file, line.number)) {
            const std::string key = Lower(name);
            // Only a flag arrives with an empty value, and these blocks have no flags.
            if (value.empty())
                ctx.Fail("\"" + QuotedText(name) + "\" needs a value");
            seen[block.name + "/" + key] = line.number;
            const std::string& b = block.name;
            if (b == "options" && key == "verbose")
                c.verbose = ctx.IntegerOf(name, value);
            else if (b == "ucode_control_data" && key == "modelname")
                c.modelName = value;
            else if (b == "ucode_control_data" && key == "optimize")
                c.optimize = ctx.YesNo(name, value);
            else if (b == "ucode_control_data" && key == "dataexchange")
                ctx.YesNo(name, value);
            else if (b == "reg_gn_controls" && key == "tolpar") {
                c.tolPar = ctx.NumberOf(name, value);
                if (c.tolPar < 0)
                    ctx.BadValue(name, value);
            } else if (b == "reg_gn_controls" && key == "tolsosc") {
                c.tolSosc = ctx.NumberOf(name, value);
                if (c.tolSosc < 0)
                    ctx.BadValue(name, value);
            } else if (b == "reg_gn_controls" && key == "maxiter") {
                c.maxIter = ctx.IntegerOf(name, value);
                if (c.maxIter < 0)
                    ctx.BadValue(name, value);
            } else if (b == "reg_gn_controls" && key == "maxchange") {
                c.maxChange = ctx.NumberOf(name, value);
                if (c.maxChange <= 0)
                    ctx.BadValue(name, value);
            } else if (b == "reg_gn_controls" && key == "maxchangerealm") {
                const std::string v = Lower(value);
                if (v == "native")
                    c.maxChangeRealm = ChangeRealm::Native;
                else if (v == "regression")
                    c.maxChangeRealm = ChangeRealm::Regression;
                else
                    ctx.BadValue(name, value);
            } else if (b == "reg_gn_controls" && key == "stats_on_nonconverge")
                c.statsOnNonconverge = ctx.YesNo(name, value);
            else if (b == "model_command_lines" && key == "command") {
                // An empty target means "not given yet". This works because empty values were
                // turned away above, so a first Command always leaves something behind that the
                // second one meets.
                if (!c.command.empty())
                    ctx.Fail("a second Command (one model command is run)");
                c.command = value;
            } else if (b == "model_command_lines" && (key == "purpose" || key == "commandid")) {
                // Purpose may only say forward, since the one command is the forward run;
                // CommandID passes without a test.
                if (key == "purpose" && Lower(value) != "forward")
                    ctx.BadValue(name, value);
            } else if (b == "parameter_groups" && key == "groupname") {
                // A second GroupName is known from the entry in seen, not from the target being
                // filled, so a name the control data held before reading does not count as the
                // first one.
                if (seen.count("group") != 0)
                    ctx.Fail("a second GroupName (one parameter group is read)");
                seen["group"] = line.number;
                // Stored in lower case, as the groups of the parameter table are, because
                // ParseMainInput compares the two directly.
                c.groupName = Lower(value);
            } else if (b == "parameter_groups" && key == "adjustable")
                c.adjustable = ctx.YesNo(name, value);
            else if (b == "parameter_groups" && key == "transform")
                c.transform = ctx.YesNo(name, value);
            else if (b == "parameter_groups" && key == "perturbamt") {
                c.perturbAmt = ctx.NumberOf(name, value);
                if (c.perturbAmt <= 0)
                    ctx.Fail("PerturbAmt must be above 0 (\"" + QuotedText(value) + "\")");
            } else if (b == "parameter_groups" && key == "senmethod") {
                c.senMethod = ctx.IntegerOf(name, value);
                if (c.senMethod != 1 && c.senMethod != 2)
                    ctx.BadValue(name, value);
            } else if (b == "model_input_files" && (key == "modinfile" || key == "templatefile")) {
                // The two keywords share their rules and differ only in the string they fill; the
                // reference lets one test for a repeat serve both.
                std::string& target = key == "modinfile" ? c.modInFile : c.templateFile;
                if (!target.empty())
                    ctx.Fail("a second " + QuotedText(name) + " (one model input file is written)");
                target = value;
            } else if (b == "model_output_files"
                && (key == "modoutfile" || key == "instructionfile")) {
                std::string& target = key == "modoutfile" ? c.modOutFile : c.instructionFile;
                if (!target.empty())
                    ctx.Fail("a second " + QuotedText(name) + " (one model output file is read)");
                target = value;
            } else if (b == "model_output_files" && key == "category")
                ;
            else
                ctx.Fail("the keyword \"" + QuotedText(name) + "\" is not known in the block "
                    + QuotedText(b));
        }
    }
}

// A table: its keyword line, its column labels and its rows, each row with the line it is on.
struct Table
{
    // In lower case, one for each column, so that Column can compare them with its lower-case
    // literals.
    std::vector<std::string> labels;
    std::vector<std::pair<std::vector<std::string>, int>> rows;
};

// Reads a table body: the keyword line, the labels, then the rows. On return there are at least
// two body lines, and each row has exactly as many items as there are labels, so an index from
// Column is valid in every row. The two table readers rely on both.
Table ReadTable(const Block& block, const std::string& file)
{
    // An empty body has no first line to name, so the message then points to BEGIN.
    const Context head { file, block.body.empty() ? block.beginLine : block.body.front().number };
    if (block.body.empty())
        head.Fail("the table " + QuotedText(block.name) + " is empty");
    // -1 stands for "not given", so a missing NROW or NCOL fails the same range test as a negative
    // one.
    int nrow = -1, ncol = -1;
    bool labels = false;
    // COLUMNLABELS must be a bare flag; with a value it is refused as not known. A GroupName on
    // this line is accepted and has no effect.
    for (const auto& [name, value] : KeywordItems(block.body[0].text, file, head.line)) {
        const std::string key = Lower(name);
        if (key == "nrow")
            nrow = head.IntegerOf("NROW", value);
        else if (key == "ncol")
            ncol = head.IntegerOf("NCOL", value);
        else if (key == "columnlabels" && value.empty())
            labels = true;
        else if (key == "groupname") {
        } else
            head.Fail("the keyword \"" + QuotedText(name) + "\" is not known in a table");
    }
    if (nrow < 0 || ncol < 1)
        head.Fail("the table needs NROW=0 or more and NCOL=1 or more");
    if (!labels)
        head.Fail("the table needs COLUMNLABELS");
    // The label line is required even with NROW=0, where the body is then exactly two lines.
    if (block.body.size() < 2)
        head.Fail("the column labels are missing");
    Table t;
    for (const auto& w : Words(block.body[1].text))
        t.labels.push_back(Lower(w));
    if (static_cast<int>(t.labels.size()) != ncol)
        Context { file, block.body[1].number }.Fail("NCOL=" + std::to_string(ncol) + " but "
            + std::to_string(t.labels.size()) + " column labels");
    for (size_t i = 2; i < block.body.size(); ++i) {
        auto words = Words(block.body[i].text);
        if (static_cast<int>(words.size()) != ncol)
            Context { file, block.body[i].number }.Fail("the row holds "
                + std::to_string(words.size()) + " items, " + std::to_string(ncol) + " expected");
        t.rows.emplace_back(std::move(words), block.body[i].number);
    }
    if (static_cast<int>(t.rows.size()) != nrow) {
        const int at = t.rows.empty() ? block.body[1].number : t.rows.back().second;
        Context { file, at }.Fail("NROW=" + std::to_string(nrow) + " but "
            + std::to_string(t.rows.size()) + " rows follow");
    }
    return t;
}

// The position of a column, whose label must be passed in lower case. Without it the call fails at
// ctx, or gives -1 when the column is not required, which the caller must test before using it as
// an index. Of two equal labels the first counts.
int Column(const Table& t, const char* label, const Context& ctx, bool required = true)
{
    const auto it = std::find(t.labels.begin(), t.labels.end(), label);
    if (it == t.labels.end()) {
        if (required)
            ctx.Fail(std::string("the table needs the column ") + label);
        return -1;
    }
    return static_cast<int>(it - t.labels.begin());
}

void ReadParameterTable(const Block& block, MainInput& in, const std::string& file)
{
    const Table t = ReadTable(block, file);
    // The label line exists here because ReadTable refuses a body without one; this must stay
    // after that call.
    const Context ctx { file, block.body[1].number };
    for (const auto& label : t.labels)
        if (label != "paramname" && label != "startvalue" && label != "groupname")
            ctx.Fail("the column \"" + QuotedText(label) + "\" is not known in PARAMETER_DATA");
    const int name = Column(t, "paramname", ctx);
    const int start = Column(t, "startvalue", ctx);
    const int group = Column(t, "groupname", ctx, false);
    std::set<std::string> names;
    for (const auto& [words, lineNo] : t.rows) {
        const Context row { file, lineNo };
        Parameter p;
        p.name = words[static_cast<size_t>(name)];
        // Names are compared without case, so Ks and KS are the same parameter. FillTemplate takes
        // the first match, and a second one would never reach the model's input.
        if (!names.insert(Lower(p.name)).second)
            row.Fail("the parameter " + QuotedText(p.name) + " is named twice");
        p.start = row.NumberOf("startvalue", words[static_cast<size_t>(start)]);
        // Without the column the parameter keeps the group it was created with, and that one too
        // must equal the defined group in the end.
        if (group >= 0)
            p.group = Lower(words[static_cast<size_t>(group)]);
        in.parameters.push_back(std::move(p));
    }
}

// Adds the observations in row order. The order has a meaning: CheckRunInputs matches them by
// position with the names of the instruction file.
void ReadObservationTable(const Block& block, MainInput& in, const std::string& file)
{
    const Table t = ReadTable(block, file);
    const Context ctx { file, block.body[1].number };
    for (const auto& label : t.labels)
        if (label != "obsname" && label != "obsvalue" && label != "statistic" && label != "statflag"
            && label != "groupname")
            ctx.Fail("the column \"" + QuotedText(label) + "\" is not known in OBSERVATION_DATA");
    const int name = Column(t, "obsname", ctx);
    const int value = Column(t, "obsvalue", ctx);
    const int statistic = Column(t, "statistic", ctx);
    const int flag = Column(t, "statflag", ctx);
    std::set<std::string> names;
    for (const auto& [words, lineNo] : t.rows) {
        const Context row { file, lineNo };
        Observation o;
        o.line = lineNo;
        o.name = words[static_cast<size_t>(name)];
        if (!names.insert(Lower(o.name)).second)
            row.Fail("the observation " + QuotedText(o.name) + " is named twice");
        o.value = row.NumberOf("obsvalue", words[static_cast<size_t>(value)]);
        o.statistic = row.NumberOf("statistic", words[static_cast<size_t>(statistic)]);
        // With WT the statistic is the weight itself, so no conversion takes place anywhere here
        // and any other flag must be refused.
        if (Lower(words[static_cast<size_t>(flag)]) != "wt")
            row.Fail("only the statistic flag WT (the weight itself) is taken (\""
                + QuotedText(words[static_cast<size_t>(flag)]) + "\")");
        if (!(o.statistic > 0))
            row.Fail("a weight must be above 0 (\""
                + QuotedText(words[static_cast<size_t>(statistic)]) + "\")");
        in.observations.push_back(std::move(o));
    }
}

} // namespace

// Reads the blocks in whatever order they stand, then checks what can be judged only when all are
// known. The result is consistent in itself; agreement with the template and the instructions is
// left to CheckRunInputs.
MainInput ParseMainInput(const std::string& text, const std::string& fileName)
{
    MainInput in;
    std::map<std::string, int> seen;
    std::set<std::string> blocksSeen;
    for (const Block& block : Blocks(text, fileName)) {
        if (!blocksSeen.insert(block.name).second)
            throw InputError(
                fileName, block.beginLine, "the block " + QuotedText(block.name) + " twice");
        const bool isParams = block.name == "parameter_data";
        const bool isObs = block.name == "observation_data";
        // Only the two data blocks are tables. This test comes before the one for unknown names,
        // so an unknown block written as TABLE is reported as "is not a TABLE" and one written as
        // KEYWORDS as not known.
        if (block.table != (isParams || isObs))
            throw InputError(fileName, block.beginLine,
                "the block " + QuotedText(block.name)
                    + (block.table ? " is not a TABLE" : " is a TABLE"));
        if (isParams)
            ReadParameterTable(block, in, fileName);
        else if (isObs)
            ReadObservationTable(block, in, fileName);
        else if (block.name == "options" || block.name == "ucode_control_data"
            || block.name == "reg_gn_controls" || block.name == "model_command_lines"
            || block.name == "parameter_groups" || block.name == "model_input_files"
            || block.name == "model_output_files")
            ReadKeywords(block, in, fileName, seen);
        else
            throw InputError(
                fileName, block.beginLine, "the block " + QuotedText(block.name) + " is not known");
    }
    // These five have no usable default. The line is given as 0 because a missing keyword has no
    // place in the file.
    const ControlData& c = in.control;
    const std::pair<const char*, const std::string*> required[] = {
        { "Command (MODEL_COMMAND_LINES)", &c.command },
        { "ModInFile (MODEL_INPUT_FILES)", &c.modInFile },
        { "TemplateFile (MODEL_INPUT_FILES)", &c.templateFile },
        { "ModOutFile (MODEL_OUTPUT_FILES)", &c.modOutFile },
        { "InstructionFile (MODEL_OUTPUT_FILES)", &c.instructionFile },
    };
    for (const auto& [what, value] : required)
        if (value->empty())
            throw InputError(fileName, 0, std::string("no ") + what);
    // The tables are looked for by block name, not by content, so a table with NROW=0 passes here.
    if (!blocksSeen.count("parameter_data"))
        throw InputError(fileName, 0, "no PARAMETER_DATA table");
    if (!blocksSeen.count("observation_data"))
        throw InputError(fileName, 0, "no OBSERVATION_DATA table");
    // PARAMETER_GROUPS may follow PARAMETER_DATA, so the group names can be compared only after
    // the last block.
    for (const Parameter& p : in.parameters)
        if (p.group != c.groupName)
            throw InputError(fileName, 0,
                "the parameter " + QuotedText(p.name) + " belongs to the group "
                    + QuotedText(p.group) + ", which PARAMETER_GROUPS does not define");
    return in;
}

// Cuts each line after the header into literal text and fields. A mark always opens or closes a
// field, so the character chosen as the mark cannot appear in the literal text.
Template ParseTemplate(const std::string& text, const std::string& fileName)
{
    const auto lines = Lines(text, fileName);
    if (lines.empty())
        throw InputError(fileName, 1, "the header \"jtf\" and its field mark are missing");
    const auto head = Words(lines[0]);
    if (head.size() != 2 || Lower(head[0]) != "jtf" || head[1].size() != 1)
        throw InputError(fileName, 1, "the header must be \"jtf\" and one mark character");
    const char mark = head[1][0];
    // A blank can get this far although Words splits at blanks: in quotes, as in jtf " ", it is a
    // word of one character.
    if (std::isalnum(static_cast<unsigned char>(mark)) || IsBlank(mark))
        throw InputError(fileName, 1, "the field mark must not be a letter, digit or blank");
    Template tpl;
    for (size_t i = 1; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        std::vector<TemplatePiece> pieces;
        size_t pos = 0;
        while (pos < line.size()) {
            const size_t open = line.find(mark, pos);
            if (open == std::string::npos) {
                pieces.push_back(TemplatePiece { line.substr(pos), false, 0 });
                break;
            }
            if (open > pos)
                pieces.push_back(TemplatePiece { line.substr(pos, open - pos), false, 0 });
            // A field must close on the line where it opens, as each line is searched by itself.
            const size_t close = line.find(mark, open + 1);
            if (close == std::string::npos)
                throw InputError(fileName, lineNo, "a field is not closed");
            std::string name = line.substr(open + 1, close - open - 1);
            // Blanks around the name serve to widen the field and are not part of it. A field of
            // blanks only, or two marks side by side, leaves an empty name, for which the search
            // below finds nothing.
            while (!name.empty() && IsBlank(name.back()))
                name.pop_back();
            const size_t lead = name.find_first_not_of(" \t");
            if (lead == std::string::npos)
                throw InputError(fileName, lineNo, "a field names no parameter");
            name.erase(0, lead);
            // The width counts both marks, as the value replaces them too: @Ks @ has its marks at
            // 0 and 4 and is 5 wide. Text behind the field thus keeps its column in the filled
            // file.
            pieces.push_back(TemplatePiece { name, true, static_cast<int>(close - open + 1) });
            pos = close + 1;
        }
        // An empty line is kept as a line without pieces, so the filled file has the same line
        // structure as the template.
        tpl.lines.push_back(std::move(pieces));
    }
    return tpl;
}

Instructions ParseInstructions(const std::string& text, const std::string& fileName)
{
    const auto lines = Lines(text, fileName);
    if (lines.empty())
        throw InputError(fileName, 1, "the header \"jif\" and its marker are missing");
    const auto head = Words(lines[0]);
    if (head.size() != 2 || Lower(head[0]) != "jif" || head[1].size() != 1)
        throw InputError(fileName, 1, "the header must be \"jif\" and one marker character");
    size_t i = 1;
    while (i < lines.size() && Words(lines[i]).empty())
        ++i;
    if (i == lines.size())
        throw InputError(fileName, static_cast<int>(lines.size()), "no StandardFile line");
    const auto words = Words(lines[i]);
    const Context ctx { fileName, static_cast<int>(i) + 1 };
    // The loop above stopped at a line with at least one word, so words[0] exists.
    if (Lower(words[0]) != "standardfile" || words.size() != 4)
        ctx.Fail("only the form \"StandardFile skip column count\" is read");
    Instructions ins;
    ins.skipLines = ctx.IntegerOf("the lines to skip", words[1]);
    ins.column = ctx.IntegerOf("the column", words[2]);
    const int count = ctx.IntegerOf("the count", words[3]);
    if (ins.skipLines < 0 || ins.column < 1 || count < 0)
        ctx.Fail("skip 0 or more, column 1 or more and count 0 or more are expected");
    // Blank lines between names are passed over and do not stand for an output line: the k-th
    // name, not the k-th line, decides where a value is read.
    for (++i; i < lines.size(); ++i) {
        const auto name = Words(lines[i]);
        if (name.empty())
            continue;
        if (name.size() != 1)
            throw InputError(fileName, static_cast<int>(i) + 1, "one observation name a line");
        ins.names.push_back(name[0]);
    }
    // The count must agree with the names because reading goes by the names alone; a name lost
    // from the list would shift the values after it by one line.
    if (static_cast<int>(ins.names.size()) != count)
        ctx.Fail("StandardFile counts " + std::to_string(count) + " observations but "
            + std::to_string(ins.names.size()) + " names follow");
    return ins;
}

// In these three the path is also the name that messages show.
MainInput ReadMainInput(const std::string& path) { return ParseMainInput(ReadInput(path), path); }
Template ReadTemplate(const std::string& path) { return ParseTemplate(ReadInput(path), path); }
Instructions ReadInstructions(const std::string& path)
{
    return ParseInstructions(ReadInput(path), path);
}

// Checks what no single file can tell. It throws std::runtime_error and not InputError, since a
// mismatch between files has no one line to name.
void CheckRunInputs(const MainInput& input, const Template& tpl, const Instructions& ins)
{
    const ControlData& c = input.control;
    // The perturbation is relative to the value, so in central differences the lower point of a
    // parameter of 5 with PerturbAmt 1 is 5 - 5 = 0, which has no logarithm.
    if (c.transform && c.senMethod == 2 && c.perturbAmt >= 1)
        throw std::runtime_error("PerturbAmt of 1 or more takes a log-transformed parameter to 0 "
                                 "or below in central differences");
    std::set<std::string> params;
    for (const Parameter& p : input.parameters) {
        params.insert(Lower(p.name));
        if (c.transform && !(p.start > 0))
            throw std::runtime_error("the start value of " + QuotedText(p.name)
                + " must be above 0 for a log-transformed parameter");
    }
    // Fields and parameters must cover each other. A field without a parameter could not be
    // filled, and a parameter without a field could change without any effect on the model's
    // input. One parameter may stand in several fields.
    std::set<std::string> fields;
    for (const auto& line : tpl.lines)
        for (const TemplatePiece& piece : line)
            if (piece.field) {
                if (!params.count(Lower(piece.text)))
                    throw std::runtime_error(ShownPath(c.templateFile) + ": the field "
                        + QuotedText(piece.text) + " names no parameter of " + "PARAMETER_DATA");
                fields.insert(Lower(piece.text));
            }
    for (const Parameter& p : input.parameters)
        if (!fields.count(Lower(p.name)))
            throw std::runtime_error("the parameter " + QuotedText(p.name) + " has no field in "
                + ShownPath(c.templateFile));
    // The sizes must be compared first, as the loop below uses one index for both lists.
    if (ins.names.size() != input.observations.size())
        throw std::runtime_error(ShownPath(c.instructionFile) + " reads "
            + std::to_string(ins.names.size()) + " values for "
            + std::to_string(input.observations.size()) + " observations");
    // Same names in another order are refused too: simulated values carry no names, so each would
    // be set against the wrong observation.
    for (size_t k = 0; k < ins.names.size(); ++k)
        if (Lower(ins.names[k]) != Lower(input.observations[k].name))
            throw std::runtime_error(ShownPath(c.instructionFile) + ": value "
                + std::to_string(k + 1) + " is named " + QuotedText(ins.names[k])
                + " where the observation " + QuotedText(input.observations[k].name) + " stands");
    // Too few observations matter only when parameters are to be estimated. As many observations
    // as parameters pass; 2 for 3 parameters do not.
    const bool estimating = c.optimize && c.adjustable;
    if (estimating && input.observations.size() < input.parameters.size())
        throw std::runtime_error(std::to_string(input.observations.size())
            + " observations cannot estimate " + std::to_string(input.parameters.size())
            + " parameters");
}

// The value as text of exactly width characters, right-aligned, with a capital E in an exponent.
// The width limits the precision: a change of the value too small for the field gives the same
// text, and so the same model input.
std::string FieldText(double value, int width)
{
    if (!std::isfinite(value))
        throw std::runtime_error("a parameter value is not a finite number");
    // A double needs at most 24 characters in the forms used below, so the conversions cannot run
    // out of room and their error codes need no test.
    char buffer[64];
    // Pads a text to the width, or returns an empty string when it is too long. Empty can serve as
    // the refusal because a converted number has at least one character.
    auto fits = [width](std::string text) {
        std::transform(
            text.begin(), text.end(), text.begin(), [](char ch) { return ch == 'e' ? 'E' : ch; });
        return static_cast<int>(text.size()) <= width
            ? std::string(static_cast<size_t>(width) - text.size(), ' ') + text
            : std::string();
    };
    // The shortest text that reads back as the value, else as many digits as the field holds.
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (std::string text = fits(std::string(buffer, shortest.ptr)); !text.empty())
        return text;
    // Going down from 17 digits, the first text that fits keeps the most digits. In a field of 6,
    // 0.123456789 becomes 0.1235. Where the whole part is too long little may remain: 123456.7 in
    // a field of 5 ends as 1E+05.
    for (int digits = 17; digits >= 1; --digits) {
        const auto r = std::to_chars(
            buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
        if (std::string text = fits(std::string(buffer, r.ptr)); !text.empty())
            return text;
    }
    throw std::runtime_error(
        "a template field of width " + std::to_string(width) + " cannot hold a value");
}

// Builds the whole model input for one forward run. values must hold one entry for each parameter,
// in the order of parameters; this is not checked here. Every line, the last one included, gets a
// line end.
std::string FillTemplate(const Template& tpl, const std::vector<Parameter>& parameters,
    const std::vector<double>& values)
{
    std::string out;
    for (const auto& line : tpl.lines) {
        for (const TemplatePiece& piece : line) {
            if (!piece.field) {
                out += piece.text;
                continue;
            }
            const std::string key = Lower(piece.text);
            size_t k = 0;
            while (k < parameters.size() && Lower(parameters[k].name) != key)
                ++k;
            // CheckRunInputs refuses such a field beforehand; the test keeps values[k] from being
            // read past its end when a template comes here without that check.
            if (k == parameters.size())
                throw std::runtime_error(
                    "the field " + QuotedText(piece.text) + " names no parameter");
            out += FieldText(values[k], piece.width);
        }
        out += text::LineEnd;
    }
    return out;
}

} // namespace quelmora::invdriver
