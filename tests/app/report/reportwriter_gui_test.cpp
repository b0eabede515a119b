#include "app/platform/recorders.h"
#include "app/report/createreport.h"
#include "app/report/createworkbook.h"
#include "app/report/odtkeeps.h"
#include "app/report/reportwriter.h"
#include "app/report/workbookwriter.h"
#include "core/platform/files.h"
#include "reportsession.h"
#include "tests/app/support/guitest.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocumentWriter>
#include <QTextLayout>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

using namespace quelmora;
using namespace quelmora::report;
using quelmora::testing::GuiTest;
using quelmora::testing::MakeReportSession;
using quelmora::testing::ReportFacts;
using quelmora::testing::TempFolder;

namespace {

class ReportWriterTest : public GuiTest
{
protected:
    // A single-well test with a result of one block of two parameters, and the plot picture
    // of that file when one is given.
    ReportPlan Plan(const std::string& plotPicture = {})
    {
        Session s = MakeReportSession(ReportFacts { .Method = "Podbor" }, folder);
        TestData& t = s.Test;
        t.PumpCount = t.ObsCount = 1;
        t.PumpNames.Redim(1);
        t.PumpNames(1) = "w1";
        t.ObsNames.Redim(1);
        t.ObsNamesShown.Redim(1);
        t.ObsNames(1) = t.ObsNamesShown(1) = "p1";
        t.Rates.Redim(1);
        t.Rates(1) = 864.0f;
        t.Distances.Redim(1, 1);
        t.Distances(1, 1) = 31.5f;
        t.WellRadii.Redim(2);
        t.Thickness = 12.0f;
        s.Folders.ResourceFolder = QUELMORA_SOURCE_DIR "/resources/";
        ReportInputs in;
        in.Date = "01.02.2026";
        in.Time = "10:20";
        in.GridHeaders = { "t", "p1" };
        in.HasResult = true;
        in.CalcParamText = "#1: подбор\r\nT = 250 m2/d\r\nS = 1.2E-04 -\r\n";
        in.PlotPicture = plotPicture;
        return BuildReportPlan(s, in);
    }

    static QByteArray Unzip(const QString& zip, const QString& member)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zip, member });
        p.waitForFinished();
        return p.readAllStandardOutput();
    }

    TempFolder folder;
};

TEST_F(ReportWriterTest, OdtHoldsTablesCaptionsAndValues)
{
    const std::string path = folder.path() + "r.odt";
    ASSERT_EQ(WriteReportOdt(Plan(), path), "");
    const QString zip = QString::fromStdString(path);
    EXPECT_EQ(Unzip(zip, QStringLiteral("mimetype")), "application/vnd.oasis.opendocument.text");
    const QString content = QString::fromUtf8(Unzip(zip, QStringLiteral("content.xml")));
    for (const char* needle : { "Таблица 1", "Рис. 2.", "Проект: ", "Расчетные параметры", "864",
             "31.5", "250", "0.00012", "Литература" })
        EXPECT_TRUE(content.contains(QString::fromUtf8(needle))) << needle;
}

TEST_F(ReportWriterTest, PdfIsWrittenAndUnwritablePathsAreReported)
{
    const std::string path = folder.path() + "r.pdf";
    ASSERT_EQ(WriteReportPdf(Plan(), path), "");
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // The text of the pages, as a reader extracts it.
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-enc"), QStringLiteral("UTF-8"), QString::fromStdString(path),
            QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* needle : { "Таблица 1", "Проект: ", "Расчетные параметры", "864", "250" })
        EXPECT_TRUE(pages.contains(QString::fromUtf8(needle))) << needle;
    EXPECT_NE(WriteReportOdt(Plan(), folder.path() + "missing/dir/r.odt"), "");
    EXPECT_NE(WriteReportPdf(Plan(), folder.path() + "missing/dir/r.pdf"), "");
}

TEST_F(ReportWriterTest, AWidePlotFitsTheTextOfBothDocuments)
{
    // A plot picture of 748 x 420 pixels, 561 x 315 points at 96 to the inch: wider than the
    // text of a page.
    QImage plot(748, 420, QImage::Format_RGB32);
    plot.fill(Qt::white);
    const std::string plotFile = folder.path() + "plot.png";
    ASSERT_TRUE(plot.save(QString::fromStdString(plotFile)));
    const ReportPlan plan = Plan(plotFile);

    // The PDF's text area: A4 less margins of 20 and 15 mm. The picture's box there is its
    // pixels over the resolution it is drawn at (whole pixels per inch, as the reader gives it).
    const double pdfText = (210.0 - 35.0) / 25.4 * 72.0;
    const std::string pdf = folder.path() + "r.pdf";
    ASSERT_EQ(WriteReportPdf(plan, pdf), "");
    QProcess list;
    list.start(
        QStringLiteral("pdfimages"), { QStringLiteral("-list"), QString::fromStdString(pdf) });
    ASSERT_TRUE(list.waitForFinished(60000));
    double pdfWidth = 0;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
        const QStringList f = line.simplified().split(' ');
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if (f.size() >= 14 && f[3] == QLatin1String("748"))
            pdfWidth = 748.0 / f[12].toDouble() * 72.0;
    }
    ASSERT_GT(pdfWidth, 0) << "no plot picture in the PDF";
    EXPECT_LE(pdfWidth, pdfText);
    EXPECT_GT(pdfWidth, pdfText * 0.95) << "the picture is not as wide as the text";

    // The .odt's picture frame against 17 cm, A4 less the word processor's margins of 2 cm.
    const double odtText = 170.0 / 25.4 * 72.0;
    const std::string odt = folder.path() + "r.odt";
    ASSERT_EQ(WriteReportOdt(plan, odt), "");
    const QString content
        = QString::fromUtf8(Unzip(QString::fromStdString(odt), QStringLiteral("content.xml")));
    const QRegularExpression frame(QStringLiteral(
        R"re(<draw:frame[^>]*svg:width="([0-9.]+)pt"[^>]*svg:height="([0-9.]+)pt")re"));
    int plots = 0;
    for (const QRegularExpressionMatch& m : frame.globalMatch(content)) {
        const double width = m.captured(1).toDouble(), height = m.captured(2).toDouble();
        EXPECT_LE(width, odtText + 0.01);
        // The plot, known by its proportions, is as wide as the text.
        if (std::abs(height / width - 420.0 / 748.0) < 1e-3) {
            ++plots;
            EXPECT_NEAR(width, odtText, 0.5);
        }
    }
    EXPECT_EQ(plots, 1) << content.toStdString();
}

// Wherever the text before it ends, a figure's caption ("Рис. 1.", "Рис. 2." with the method
// sentence, three lines) stands on the page of its picture: where the two would part, the picture
// starts the next page.
TEST_F(ReportWriterTest, ACaptionStaysOnThePageOfItsPicture)
{
    QImage plot(748, 420, QImage::Format_RGB32);
    plot.fill(Qt::white);
    const std::string plotFile = folder.path() + "plot.png";
    ASSERT_TRUE(plot.save(QString::fromStdString(plotFile)));
    const ReportPlan plan = Plan(plotFile);
    // The PDF's page body at 96 to the inch: A4 less margins of 20 and 15 mm, header room off.
    const QSizeF page((210.0 - 35.0) / 25.4 * 96.0, (297.0 - 30.0) / 25.4 * 96.0 - 45.0);
    const auto lines = [](const QTextDocument& doc, const QTextBlock& b) {
        const QRectF box = doc.documentLayout()->blockBoundingRect(b);
        const QTextLayout* l = b.layout();
        return std::pair { box.top() + l->lineAt(0).y(),
            box.top() + l->lineAt(l->lineCount() - 1).rect().bottom() };
    };
    int moved = 0;
    for (int filler = 0; filler <= 70; ++filler) {
        SCOPED_TRACE(filler);
        ReportPlan p = plan;
        Block line;
        line.Runs = { report::Run { "Строка текста перед рисунками.", 12 } };
        p.Blocks.insert(p.Blocks.begin(), static_cast<size_t>(filler), line);
        const auto doc = BuildPagedReportDocument(p, nullptr, page);
        int figures = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains(QChar::ObjectReplacementCharacter))
                continue;
            const QTextBlock caption = b.next();
            ASSERT_TRUE(caption.text().startsWith(QStringLiteral("Рис. %1.").arg(++figures)));
            const double top = lines(*doc, b).first;
            const double bottom = lines(*doc, caption).second;
            EXPECT_EQ(std::floor(top / page.height()), std::floor((bottom - 0.5) / page.height()))
                << "picture at " << top << ", its caption ends at " << bottom;
            moved += b.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore;
        }
        EXPECT_EQ(figures, 2);
    }
    // Some of these texts would have parted a caption from its picture.
    EXPECT_GT(moved, 0);
}

// The word processor lays out the .odt's pages itself: each picture's paragraph is kept with the
// next, its caption, and the caption's lines are kept together. Nothing else of the file changes:
// it is what Qt writes with the two rules added, "mimetype" first and stored, and it unzips.
TEST_F(ReportWriterTest, OdtKeepsEachCaptionWithItsPicture)
{
    QImage plot(748, 420, QImage::Format_RGB32);
    plot.fill(Qt::white);
    const std::string plotFile = folder.path() + "plot.png";
    ASSERT_TRUE(plot.save(QString::fromStdString(plotFile)));
    const ReportPlan plan = Plan(plotFile);
    const QString odt = QString::fromStdString(folder.path() + "r.odt");
    ASSERT_EQ(WriteReportOdt(plan, odt.toStdString()), "");

    QProcess test;
    test.start(QStringLiteral("unzip"), { QStringLiteral("-tq"), odt });
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    QFile file(odt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(38);
    EXPECT_EQ(head.mid(30), "mimetype");
    EXPECT_EQ(head.mid(8, 2), QByteArray(2, '\0')) << "mimetype is compressed";

    const QString content = QString::fromUtf8(Unzip(odt, QStringLiteral("content.xml")));
    const auto rules = [&content](const QString& style) {
        const QRegularExpression properties(QStringLiteral(
            R"re(<style:style style:name="%1" style:family="paragraph">\s*<style:paragraph-properties([^>]*)>)re")
                                                .arg(style));
        return properties.match(content).captured(1);
    };
    const QRegularExpression paragraph(
        QStringLiteral(R"re(<text:p text:style-name="(p\d+)"(?:/>|>(.*?)</text:p>))re"),
        QRegularExpression::DotMatchesEverythingOption);
    int figures = 0, keptWithNext = 0, keptTogether = 0;
    QString previous;
    for (const QRegularExpressionMatch& p : paragraph.globalMatch(content)) {
        const QString style = p.captured(1), text = p.captured(2);
        const bool picture = text.contains(QStringLiteral("<draw:frame"));
        const bool caption = previous.contains(QStringLiteral("<draw:frame"));
        const QString own = rules(style);
        if (caption) {
            EXPECT_TRUE(text.contains(QStringLiteral("Рис. %1.").arg(++figures)))
                << text.toStdString();
        }
        EXPECT_EQ(own.contains(QStringLiteral(R"(fo:keep-with-next="always")")), picture)
            << style.toStdString() << own.toStdString();
        EXPECT_EQ(own.contains(QStringLiteral(R"(fo:keep-together="always")")), caption)
            << style.toStdString() << own.toStdString();
        keptWithNext += picture;
        keptTogether += caption;
        previous = text;
    }
    EXPECT_EQ(figures, 2);
    EXPECT_EQ(keptWithNext, 2);
    EXPECT_EQ(keptTogether, 2);

    // Qt's own file of the same document.
    const QString written = QString::fromStdString(folder.path() + "qt.odt");
    {
        const auto doc = BuildReportDocument(plan, true, OdtTextWidth);
        QTextDocumentWriter writer(written, "ODF");
        ASSERT_TRUE(writer.write(doc.get()));
    }
    QString stripped = content;
    stripped.remove(QStringLiteral(R"( fo:keep-with-next="always")"))
        .remove(QStringLiteral(R"( fo:keep-together="always")"));
    EXPECT_EQ(stripped, QString::fromUtf8(Unzip(written, QStringLiteral("content.xml"))));
    const auto list = [](const QString& zip) {
        QProcess p;
        p.start(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip });
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList entries = list(odt);
    EXPECT_EQ(entries, list(written));
    EXPECT_GE(entries.size(), 5);
    for (const QString& entry : entries)
        if (entry != QLatin1String("content.xml")) {
            EXPECT_EQ(Unzip(odt, entry), Unzip(written, entry)) << entry.toStdString();
        }
}

// The .odt is edited only where the archive is laid out as Qt writes it and the edit succeeds;
// otherwise the edit gives nothing and the report keeps the file as Qt wrote it. A stored entry
// stays stored, with its size and CRC made anew.
TEST_F(ReportWriterTest, AnOdtIsEditedOnlyWhereItIsAsQtWritesIt)
{
    const std::string path = folder.path() + "r.odt";
    ASSERT_EQ(WriteReportOdt(Plan(), path), "");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string zip = file.readAll().toStdString();
    const auto same = [](std::string_view text) { return std::optional<std::string>(text); };
    ASSERT_TRUE(RewriteZipEntry(zip, "content.xml", same));
    EXPECT_FALSE(RewriteZipEntry(
        zip, "content.xml", [](std::string_view) { return std::optional<std::string>(); }));

    // The entry's name in its local header and in the central directory; where its data begin.
    const size_t local = zip.find("content.xml"), central = zip.rfind("content.xml");
    ASSERT_LT(local, central);
    const size_t data = local + 11 + static_cast<unsigned char>(zip[local - 2]);
    const auto flag = [&](std::string& z, char bit) {
        z[local - 30 + 6] = static_cast<char>(z[local - 30 + 6] | bit);
        z[central - 46 + 8] = static_cast<char>(z[central - 46 + 8] | bit);
    };
    const std::pair<const char*, std::function<void(std::string&)>> damages[] = {
        { "not an archive", [](std::string& z) { z = "PK, but no archive"; } },
        { "cut short", [](std::string& z) { z.pop_back(); } },
        { "a byte after the end record", [](std::string& z) { z += '\0'; } },
        { "encrypted", [&](std::string& z) { flag(z, 1); } },
        { "sizes after the data", [&](std::string& z) { flag(z, 8); } },
        { "damaged data",
            [&](std::string& z) { z[data + 5] = static_cast<char>(z[data + 5] ^ 0x55); } },
        { "a CRC the data do not have",
            [&](std::string& z) {
                for (const size_t crc : { local - 30 + 14, central - 46 + 16 })
                    z[crc] = static_cast<char>(z[crc] ^ 1);
            } },
        { "a byte before the directory",
            [](std::string& z) {
                const size_t directoryOffset = z.size() - 22 + 16;
                uint32_t at = 0;
                for (int i = 3; i >= 0; --i)
                    at = at << 8 | static_cast<unsigned char>(z[directoryOffset + i]);
                z.insert(at, 1, '\0');
                ++at;
                for (int i = 0; i < 4; ++i, at >>= 8)
                    z[directoryOffset + 1 + i] = static_cast<char>(at & 0xFF);
            } },
        { "names differing in the two headers", [&](std::string& z) { z[local] = 'C'; } },
        { "no entry of the name",
            [&](std::string& z) {
                z[local] = 'C';
                z[central] = 'C';
            } },
    };
    for (const auto& [name, damage] : damages) {
        std::string z = zip;
        damage(z);
        EXPECT_FALSE(RewriteZipEntry(z, "content.xml", same)) << name;
    }

    const auto edited = RewriteZipEntry(
        zip, "mimetype", [](std::string_view text) { return std::string(text) + "-x"; });
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->substr(8, 2), std::string(2, '\0')) << "mimetype is compressed";
    const QString other = QString::fromStdString(folder.path() + "edited.odt");
    folder.Write("edited.odt", *edited);
    QProcess test;
    test.start(QStringLiteral("unzip"), { QStringLiteral("-tq"), other });
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    EXPECT_EQ(
        Unzip(other, QStringLiteral("mimetype")), "application/vnd.oasis.opendocument.text-x");
    EXPECT_EQ(Unzip(other, QStringLiteral("content.xml")),
        Unzip(QString::fromStdString(path), QStringLiteral("content.xml")));
}

// An archive cut short anywhere, as a write that stopped leaves it, is never taken for a whole one.
TEST_F(ReportWriterTest, ACutArchiveIsNotWhole)
{
    const auto odt = ReportOdt(Plan());
    ASSERT_TRUE(odt);
    EXPECT_TRUE(IsWholeZip(*odt));
    for (const size_t cut : { size_t { 0 }, size_t { 30 }, odt->size() / 2, odt->size() - 23,
             odt->size() - 22, odt->size() - 1 }) {
        EXPECT_FALSE(IsWholeZip(odt->substr(0, cut))) << cut;
    }
}

TEST_F(ReportWriterTest, HeaderDateAndTimeAreRussian)
{
    EXPECT_EQ(ReportDateText(QDate(2026, 12, 13)), "13.12.2026");
    EXPECT_EQ(ReportDateText(QDate(2027, 1, 5)), "05.01.2027");
    EXPECT_EQ(ReportTimeText(QTime(9, 5, 30)), "09:05");
}

TEST_F(ReportWriterTest, NewPathsNeverReuseAName)
{
    const QDateTime when(QDate(2026, 2, 1), QTime(10, 20, 30));
    const std::string first = NewDocumentPath(folder.path(), "pump1", when, ".odt");
    EXPECT_NE(first.find("Documents/pump1_2026-02-01_10-20-30.odt"), std::string::npos);
    folder.Write("Documents/pump1_2026-02-01_10-20-30.odt", "x");
    const std::string second = NewDocumentPath(folder.path(), "pump1", when, ".odt");
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(second)));
}

} // namespace

namespace {

// A desktop that may have no application for the file.
class Desktop final : public platform::ProcessService
{
public:
    bool StartDetached(
        const std::string&, const std::vector<std::string>&, const std::string&) override
    {
        return false;
    }
    bool OpenDocument(const std::string& path) override
    {
        Documents.push_back(path);
        return Opens;
    }
    std::vector<std::string> Documents;
    bool Opens = true;
};

TEST_F(ReportWriterTest, CommandWritesBothFilesReportsAndOpensTheText)
{
    auto messages = std::make_shared<platform::RecordingMessages>();
    auto processes = std::make_shared<Desktop>();
    platform::ServiceSet set;
    set.Messages = messages;
    set.Processes = processes;
    platform::ScopedServices scoped(set);
    Session s = MakeReportSession(ReportFacts {}, folder);
    s.Test.PumpCount = s.Test.ObsCount = 1;
    s.Test.PumpNames.Redim(1);
    s.Test.ObsNames.Redim(1);
    s.Test.ObsNamesShown.Redim(1);
    s.Test.Rates.Redim(1);
    s.Test.Distances.Redim(1, 1);
    s.Folders.AppFolder = folder.path();
    s.IsEnglish = false;
    ReportLinks links;
    QImage plot(40, 30, QImage::Format_RGB32);
    plot.fill(Qt::white);
    links.PlotPicture = [&plot] { return plot; };
    const std::string odt = CreateWordReport(s, links, nullptr);
    ASSERT_FALSE(odt.empty());
    EXPECT_EQ(odt.rfind(folder.path() + "Documents/test_", 0), 0u);
    std::string pdf = odt;
    pdf.replace(pdf.size() - 4, 4, ".pdf");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Shown(), "Отчет готов");
    EXPECT_EQ(processes->Documents, std::vector<std::string> { odt });
    // The header's date is Russian like every text of the report, whatever the system's locale.
    const QString content
        = QString::fromUtf8(Unzip(QString::fromStdString(odt), QStringLiteral("content.xml")));
    const QDate today = QDate::currentDate();
    auto dated = [&content](const QDate& day) {
        return content.contains(
            QString::fromStdString("QUELMORA обработка: " + ReportDateText(day) + " / "));
    };
    EXPECT_TRUE(dated(today) || dated(today.addDays(-1))) << "written just before midnight";

    // A second report never overwrites the first, and no application to open it is reported.
    processes->Opens = false;
    const std::string again = CreateWordReport(s, links, nullptr);
    EXPECT_NE(again, odt);
    ASSERT_EQ(messages->Messages.size(), 3u);
    EXPECT_NE(messages->Messages[2].Shown().find(again), std::string::npos);
}

// The names in the folder of generated documents, each with its length.
std::map<std::string, int64_t> Documents(const TempFolder& folder)
{
    std::map<std::string, int64_t> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.path() + "Documents", ec))
        files[e.path().filename().string()] = platform::FileLength(e.path().string());
    return files;
}

// A disk that fills while the report is written, wherever the writing stops (at once, inside the
// .odt, inside the .pdf after a whole .odt): no document is left, whole or cut, nor a temporary
// file; the reports written before stay as they were; nothing is announced or opened, and the
// message names the system's reason in the language of the session.
TEST_F(ReportWriterTest, AReportOnAFullDiskLeavesNoDocumentAndSaysWhy)
{
    auto messages = std::make_shared<platform::RecordingMessages>();
    auto processes = std::make_shared<Desktop>();
    platform::ServiceSet set;
    set.Messages = messages;
    set.Processes = processes;
    platform::ScopedServices scoped(set);
    Session s = MakeReportSession(ReportFacts {}, folder);
    s.Test.PumpCount = s.Test.ObsCount = 1;
    s.Test.PumpNames.Redim(1);
    s.Test.ObsNames.Redim(1);
    s.Test.ObsNamesShown.Redim(1);
    s.Test.Rates.Redim(1);
    s.Test.Distances.Redim(1, 1);
    s.Folders.AppFolder = folder.path();
    ReportLinks links;
    QImage plot(40, 30, QImage::Format_RGB32);
    plot.fill(Qt::white);
    links.PlotPicture = [&plot] { return plot; };
    const std::string earlier = CreateWordReport(s, links, nullptr);
    ASSERT_FALSE(earlier.empty());
    const auto before = Documents(folder);
    ASSERT_EQ(before.size(), 2u);
    std::string pdf = earlier;
    pdf.replace(pdf.size() - 4, 4, ".pdf");
    const int64_t odt = platform::FileLength(earlier);
    const std::string reason = std::strerror(ENOSPC);
    // The room on the disk, and the document whose write fails.
    const std::pair<int64_t, std::string> cases[]
        = { { 0, ".odt" }, { odt / 2, ".odt" }, { odt + platform::FileLength(pdf) / 2, ".pdf" } };
    for (const auto& [room, failing] : cases)
        for (const bool english : { true, false }) {
            SCOPED_TRACE(std::to_string(room) + (english ? " English" : " Russian"));
            s.IsEnglish = english;
            messages->Messages.clear();
            std::string written;
            {
                platform::ScopedDiskSpace disk(room);
                written = CreateWordReport(s, links, nullptr);
            }
            EXPECT_EQ(written, "");
            EXPECT_EQ(Documents(folder), before);
            ASSERT_EQ(messages->Messages.size(), 1u);
            const std::string shown = messages->Messages[0].Shown();
            EXPECT_EQ(shown.rfind(english ? "The report cannot be written:\n" + folder.path()
                                          : "Отчет не может быть записан:\n" + folder.path(),
                          0),
                0u)
                << shown;
            EXPECT_EQ(shown.substr(shown.size() - reason.size() - 1), "\n" + reason) << shown;
            EXPECT_NE(shown.find(failing + "\n"), std::string::npos) << shown;
        }
    EXPECT_EQ(processes->Documents, std::vector<std::string> { earlier });
}

// The same for the workbook of the plot, written once whole to be sure the disk is what fails.
TEST_F(ReportWriterTest, AWorkbookOnAFullDiskLeavesNoDocumentAndSaysWhy)
{
    auto messages = std::make_shared<platform::RecordingMessages>();
    auto processes = std::make_shared<Desktop>();
    platform::ServiceSet set;
    set.Messages = messages;
    set.Processes = processes;
    platform::ScopedServices scoped(set);
    Session s = MakeReportSession(ReportFacts {}, folder);
    s.Folders.AppFolder = folder.path();
    folder.Write("obs.tm", "\"x_p1\",\"y_p1\"\r\n-1,.5\r\n0,.7\r\n/, /\r\n");
    const std::string reason = std::strerror(ENOSPC);
    for (const int64_t room : { 0, 4096 })
        for (const bool english : { true, false }) {
            SCOPED_TRACE(std::to_string(room) + (english ? " English" : " Russian"));
            s.IsEnglish = english;
            messages->Messages.clear();
            std::string written;
            {
                platform::ScopedDiskSpace disk(room);
                written = CreateExcelPlot(s, WorkbookLinks {}, nullptr);
            }
            EXPECT_EQ(written, "");
            EXPECT_TRUE(Documents(folder).empty());
            ASSERT_EQ(messages->Messages.size(), 1u);
            const std::string shown = messages->Messages[0].Shown();
            EXPECT_EQ(shown.rfind(english ? "The plot cannot be written:\n" + folder.path()
                                          : "График не может быть записан:\n" + folder.path(),
                          0),
                0u)
                << shown;
            EXPECT_EQ(shown.substr(shown.size() - reason.size() - 1), "\n" + reason) << shown;
        }
    EXPECT_TRUE(processes->Documents.empty());
    messages->Messages.clear();
    const std::string written = CreateExcelPlot(s, WorkbookLinks {}, nullptr);
    ASSERT_FALSE(written.empty());
    EXPECT_GT(platform::FileLength(written), 4096);
    EXPECT_EQ(Documents(folder).size(), 1u);
}

} // namespace

namespace {

TEST_F(ReportWriterTest, WorkbookChartIsAScatterOverNumberCells)
{
    Session s
        = MakeReportSession(ReportFacts { .Method = "Line", .Plot = "lg(s) - lg(t)" }, folder);
    s.Test.PumpCount = 1;
    s.Test.ObsCount = 2;
    s.Test.PumpNames.Redim(1);
    s.Test.ObsNames.Redim(2);
    s.Test.ObsNames(1) = "p1";
    s.Test.ObsNames(2) = "p2";
    folder.Write("dd_p.at", ".1, .5, 1E-30\r\n.000694444, .688, 12.34567\r\n");
    WorkbookInputs in;
    in.GridHeaders = { "t", "p1", "p2" };
    in.LogarithmicAxes = true;
    in.ObsText = "\"x_p1\",\"y_p1\"\r\n-1,.5\r\n/, /\r\n\"x_p2\",\"y_p2\"\r\n-1,.2\r\n/, /\r\n";
    in.CalcText = "\"x_c\",\"y_c\"\r\n-1,.4\r\n1,2\r\n/, /\r\n\"x_d\",\"y_d\"\r\n-1,.4\r\n/, /\r\n";
    in.ParamList = "T = 250 m2/d";
    const std::string path = folder.path() + "plot.xlsx";
    ASSERT_EQ(WriteWorkbook(BuildWorkbookPlan(s, in), path), "");
    const QString zip = QString::fromStdString(path);
    const QString chart = QString::fromUtf8(Unzip(zip, QStringLiteral("xl/charts/chart1.xml")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:scatterChart>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:v>p1</c:v>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:v>p2</c:v>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>QUELMORA!$B$5</c:f>"))) << chart.toStdString();
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:logBase val=\"10\"/>")));
    EXPECT_TRUE(
        chart.contains(QStringLiteral("<c:legendEntry><c:idx val=\"3\"/><c:delete val=\"1\"/>")));
    // The observed series after the first are marked by diamonds; every text is 12 pt (the
    // legend and both axes' numbers at least).
    EXPECT_EQ(chart.count(QStringLiteral("<c:symbol val=\"diamond\"/>")), 1) << chart.toStdString();
    EXPECT_FALSE(chart.contains(QStringLiteral("val=\"square\"")));
    const QRegularExpression size(QStringLiteral("sz=\"(\\d+)\""));
    int sizes = 0;
    for (auto it = size.globalMatch(chart); it.hasNext(); ++sizes)
        EXPECT_EQ(it.next().captured(1), QStringLiteral("1200"));
    EXPECT_GE(sizes, 3);
    // The series cells are numbers (10^x on the log axes), not texts.
    const QString sheet1
        = QString::fromUtf8(Unzip(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet1.contains(QStringLiteral("<c r=\"A5\"><v>0.1</v></c>")));
    // A missing drawdown leaves its cell empty.
    const QString sheet2
        = QString::fromUtf8(Unzip(zip, QStringLiteral("xl/worksheets/sheet2.xml")));
    EXPECT_TRUE(sheet2.contains(QStringLiteral("r=\"B2\"")));
    EXPECT_FALSE(sheet2.contains(QStringLiteral("r=\"C2\"")));
    // Each cell reads as the number measured, as a spreadsheet shows it (fifteen digits at most).
    const std::pair<const char*, const char*> cells[] = { { "A2", "0.1" }, { "B2", "0.5" },
        { "A3", "0.000694444" }, { "B3", "0.688" }, { "C3", "12.34567" } };
    for (const auto& [cell, shown] : cells) {
        const QRegularExpression value(
            QStringLiteral("<c r=\"%1\"[^>]*><v>([^<]*)</v>").arg(QLatin1String(cell)));
        const QRegularExpressionMatch m = value.match(sheet2);
        ASSERT_TRUE(m.hasMatch()) << cell;
        EXPECT_EQ(QString::number(m.captured(1).toDouble(), 'g', 15), QLatin1String(shown))
            << cell << " holds " << m.captured(1).toStdString();
    }
}

} // namespace

namespace {

// Shift+F9 writes each number of the plotted points and the data tables as its file's text
// reads ("0.688", not "0.6879999999999999"), on the chart sheet, in the chart and on the data
// sheet.
TEST_F(ReportWriterTest, WorkbookNumbersAreSpeltAsTheFilesTexts)
{
    platform::RecordingServices services;
    Session s = MakeReportSession(ReportFacts {}, folder);
    s.Folders.AppFolder = folder.path();
    s.Test.ObsCount = 2;
    s.Test.ObsNames.Redim(2);
    s.Test.ObsNames(1) = "p1";
    s.Test.ObsNames(2) = "p2";
    folder.Write("obs.tm", "\"x_p1\",\"y_p1\"\r\n-.90309,.688\r\n.5,.071\r\n/, /\r\n");
    folder.Write("dd_p.at", ".1, .94, .688\r\n1E-05, 12.34567, -.90309\r\n");
    folder.Write("dd_r.at", ".94, .688, 12.34567\r\n");
    const std::string written = CreateExcelPlot(s, WorkbookLinks {}, nullptr);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(services.Processes->Documents, std::vector<std::string> { written });
    const QString zip = QString::fromStdString(written);
    const auto value = [&zip](const char* sheet, const char* cell) {
        const QString xml = QString::fromUtf8(
            Unzip(zip, QStringLiteral("xl/worksheets/%1.xml").arg(QLatin1String(sheet))));
        const QRegularExpressionMatch m = QRegularExpression(
            QStringLiteral("<c r=\"%1\"[^>]*><v>([^<]*)</v>").arg(QLatin1String(cell)))
                                              .match(xml);
        return m.hasMatch() ? m.captured(1).toStdString() : std::string("no number");
    };
    struct Case
    {
        const char* sheet;
        const char* cell;
        const char* text;
    };
    // The points under two header rows and the block's names; the table under its names.
    const Case cases[] = { { "sheet1", "A4", "-0.90309" }, { "sheet1", "B4", "0.688" },
        { "sheet1", "A5", "0.5" }, { "sheet1", "B5", "0.071" }, { "sheet2", "A2", "0.1" },
        { "sheet2", "B2", "0.94" }, { "sheet2", "C2", "0.688" }, { "sheet2", "A3", "1E-05" },
        { "sheet2", "B3", "12.34567" }, { "sheet2", "C3", "-0.90309" }, { "sheet3", "A2", "0.94" },
        { "sheet3", "B2", "0.688" }, { "sheet3", "C2", "12.34567" } };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.sheet, c.cell), c.text) << c.sheet << " " << c.cell;
    // The chart's copy of its points, and its names left as they are.
    const QString chart = QString::fromUtf8(Unzip(zip, QStringLiteral("xl/charts/chart1.xml")));
    for (const char* number : { "-0.90309", "0.688", "0.5", "0.071" })
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:v>%1</c:v>").arg(QLatin1String(number))))
            << number;
    EXPECT_FALSE(chart.contains(QStringLiteral("99999"))) << chart.toStdString();
}

// On logarithmic axes the cells and the chart hold powers of ten as the singles the window
// computes, seven significant digits at most ("0.125", not "0.12499999").
TEST_F(ReportWriterTest, WorkbookPowersOfTenHoldSevenDigits)
{
    Session s = MakeReportSession(ReportFacts { .Plot = "lg(s) - lg(t)" }, folder);
    s.Test.ObsCount = 1;
    s.Test.ObsNames.Redim(1);
    s.Test.ObsNames(1) = "p1";
    WorkbookInputs in;
    in.GridHeaders = { "t", "p1" };
    in.LogarithmicAxes = true;
    in.ObsText = "\"x_p1\",\"y_p1\"\r\n-2.857332,-.90309\r\n-.1249387,1.5\r\n/, /\r\n";
    const std::string path = folder.path() + "plot.xlsx";
    ASSERT_EQ(WriteWorkbook(BuildWorkbookPlan(s, in), path), "");
    const QString zip = QString::fromStdString(path);
    const QString sheet = QString::fromUtf8(Unzip(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString chart = QString::fromUtf8(Unzip(zip, QStringLiteral("xl/charts/chart1.xml")));
    for (const char* number : { "0.001388891", "0.125", "0.7500001", "31.62278" }) {
        EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(QLatin1String(number))))
            << number << " in " << sheet.toStdString();
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:v>%1</c:v>").arg(QLatin1String(number))))
            << number << " in " << chart.toStdString();
    }
}

} // namespace

namespace {

// A scratch workbook its writer left cut short (a full temporary folder) is never written as the
// document: the write fails and no file takes the document's name.
TEST_F(ReportWriterTest, ACutScratchWorkbookIsNoDocument)
{
    Session s = MakeReportSession(ReportFacts {}, folder);
    s.Test.PumpCount = 1;
    s.Test.ObsCount = 1;
    s.Test.PumpNames.Redim(1);
    s.Test.ObsNames.Redim(1);
    s.Test.ObsNames(1) = "p1";
    WorkbookInputs in;
    in.GridHeaders = { "t", "p1" };
    in.ObsText = "\"x_p1\",\"y_p1\"\r\n-1,.5\r\n/, /\r\n";
    const WorkbookPlan plan = BuildWorkbookPlan(s, in);
    ASSERT_EQ(WriteWorkbook(plan, folder.path() + "whole.xlsx"), "");
    const auto size = static_cast<size_t>(platform::FileLength(folder.path() + "whole.xlsx"));
    ASSERT_GT(size, 100u);
    const std::string path = folder.path() + "plot.xlsx";
    // Each write's length varies by a few bytes (the time it was made is compressed with the
    // rest): the last cuts leave out a part of the end record whatever the length.
    for (const size_t cut : { size_t { 0 }, size_t { 30 }, size / 2, size - 23, size - 10 }) {
        SCOPED_TRACE(cut);
        {
            ScopedCutScratchWorkbook cutShort(cut);
            EXPECT_EQ(WriteWorkbook(plan, path), "the workbook is not whole");
        }
        EXPECT_FALSE(platform::PathExists(path));
    }
    EXPECT_EQ(WriteWorkbook(plan, path), "");
    EXPECT_TRUE(IsWholeZip(folder.Read("plot.xlsx")));
}

} // namespace

namespace {

TEST_F(ReportWriterTest, WorkbookWithoutPlottedPointsIsAMessageAndNoFile)
{
    auto messages = std::make_shared<platform::RecordingMessages>();
    auto processes = std::make_shared<Desktop>();
    platform::ServiceSet set;
    set.Messages = messages;
    set.Processes = processes;
    platform::ScopedServices scoped(set);
    Session s = MakeReportSession(ReportFacts {}, folder);
    s.Folders.AppFolder = folder.path();
    EXPECT_EQ(CreateExcelPlot(s, WorkbookLinks {}, nullptr), "");
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_NE(messages->Messages[0].Text.Russian.find("obs.tm"), std::string::npos);
    EXPECT_TRUE(processes->Documents.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.path() + "Documents")));
}

} // namespace
