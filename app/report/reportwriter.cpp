#include "reportwriter.h"

#include "core/platform/files.h"
#include "odtkeeps.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextTable>

#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace quelmora::report {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

Qt::Alignment ToQt(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Justify:
        return Qt::AlignJustify;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat Format(int size, bool bold = false, bool italic = false, bool superscript = false)
{
    QTextCharFormat f;
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setVerticalAlignment(
        superscript ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
    return f;
}

// The unit "м3" is typed with its 3 raised.
void InsertText(QTextCursor& c, const std::string& text, const QTextCharFormat& base)
{
    const QString t = Q(text);
    const int at = t.indexOf(QStringLiteral("м3"));
    if (at < 0) {
        c.insertText(t, base);
        return;
    }
    QTextCharFormat sup = base;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(t.left(at + 1), base);
    c.insertText(QStringLiteral("3"), sup);
    c.insertText(t.mid(at + 2), base);
}

void Placeholder(QTextCursor& c, const std::string& name)
{
    QTextCharFormat f = Format(10, false, true);
    f.setForeground(Qt::darkRed);
    c.insertText(QStringLiteral("[нет документа: ") + Q(name) + QStringLiteral("]"), f);
}

// A shipped HTML fragment, or one paragraph of it (1-based).
bool InsertFragment(QTextCursor& c, const std::string& file, int paragraph)
{
    QFile f(Q(file));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(f.readAll());
    if (paragraph <= 0) {
        c.insertFragment(QTextDocumentFragment::fromHtml(html));
        return true;
    }
    QTextDocument source;
    source.setHtml(html);
    const QTextBlock block = source.findBlockByNumber(paragraph - 1);
    if (!block.isValid())
        return false;
    QTextCursor sel(block);
    sel.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertFragment(sel.selection());
    return true;
}

void InsertTable(QTextCursor& c, const Table& t)
{
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellPadding(3);
    tf.setAlignment(Qt::AlignHCenter);
    if (!t.Widths.empty()) {
        QList<QTextLength> widths;
        for (double w : t.Widths)
            widths.append(QTextLength(QTextLength::PercentageLength, 80.0 * w));
        tf.setColumnWidthConstraints(widths);
    }
    QTextTable* table = c.insertTable(t.Rows, t.Cols, tf);
    for (int r = 1; r <= t.Rows; ++r)
        for (int col = 1; col <= t.Cols; ++col) {
            const Cell& cell = t.At(r, col);
            QTextCursor cc = table->cellAt(r - 1, col - 1).firstCursorPosition();
            QTextBlockFormat bf;
            bf.setAlignment(col == 1 && r > 1 ? Qt::AlignLeft : Qt::AlignHCenter);
            cc.setBlockFormat(bf);
            if (!cell.Fragment.empty()) {
                if (!InsertFragment(cc, cell.Fragment, 0))
                    Placeholder(cc, cell.Fragment);
            } else if (!cell.MissingName.empty())
                Placeholder(cc, cell.MissingName);
            else
                InsertText(cc, cell.Text, Format(12, cell.Bold));
        }
    for (int r = 1; r <= t.Rows; ++r)
        for (int col = 1; col <= t.Cols; ++col)
            if (t.At(r, col).RowSpan > 1)
                table->mergeCells(r - 1, col - 1, t.At(r, col).RowSpan, 1);
    c.movePosition(QTextCursor::End);
}

// Marks the block of a picture: the paragraph after it is its caption, which stays on its page.
constexpr int KeepsCaptionProperty = QTextFormat::UserProperty + 1;
// Marks that caption. Each mark also gives its blocks a format, and so an automatic paragraph
// style of the .odt, of their own.
constexpr int CaptionProperty = QTextFormat::UserProperty + 2;

// Where a block's first line begins and its last line ends, in document pixels.
std::pair<double, double> LinesSpan(const QTextDocument& doc, const QTextBlock& block)
{
    const QRectF box = doc.documentLayout()->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0)
        return { box.top(), box.bottom() };
    return { box.top() + lines->lineAt(0).y(),
        box.top() + lines->lineAt(lines->lineCount() - 1).rect().bottom() };
}

// A picture whose caption would begin or end on the next page goes to the next page itself, when
// the two fit on one page: no page break parts a picture from its caption.
void KeepCaptionsWithPictures(QTextDocument& doc)
{
    const double page = doc.pageSize().height();
    if (!(page > 0))
        return;
    const double body = page - 2 * doc.documentMargin();
    const auto pageOf = [page](double y) { return static_cast<long>(std::floor(y / page)); };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlock caption = b.next();
        if (!caption.isValid() || !b.blockFormat().boolProperty(KeepsCaptionProperty))
            continue;
        const double top = LinesSpan(doc, b).first;
        const double bottom = LinesSpan(doc, caption).second;
        // A line that ends exactly on the page's edge still belongs to that page.
        if (pageOf(top) == pageOf(bottom - 0.5) || bottom - top > body)
            continue;
        QTextBlockFormat f;
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).mergeBlockFormat(f);
    }
}

void InsertPicture(QTextCursor& c, QTextDocument& doc, const Block& b, int index, double textWidth)
{
    // Set also on a placeholder: the caption names the picture that should stand there.
    QTextBlockFormat keeps;
    keeps.setProperty(KeepsCaptionProperty, true);
    c.mergeBlockFormat(keeps);
    QImage image;
    if (b.MissingName.empty())
        image.load(Q(b.File));
    if (image.isNull()) {
        Placeholder(c, b.MissingName.empty() ? b.File : b.MissingName);
        return;
    }
    const QString name = QStringLiteral("picture%1").arg(index);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    // A picture wider than the text is made as wide as the text, keeping its proportions, so
    // that no page cuts off its right side.
    double width = image.width() * b.Scale, height = image.height() * b.Scale;
    if (textWidth > 0 && width > textWidth) {
        height *= textWidth / width;
        width = textWidth;
    }
    f.setWidth(width);
    f.setHeight(height);
    c.insertImage(f);
}

} // namespace

std::unique_ptr<QTextDocument> BuildReportDocument(
    const ReportPlan& plan, bool withHeader, double textWidth)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(ReportDocumentMargin);
    doc->setMetaInformation(QTextDocument::DocumentTitle, Q(plan.Title));
    QTextCursor c(doc.get());
    bool first = true;
    bool caption = false;
    auto block = [&](Align a) {
        QTextBlockFormat bf;
        bf.setAlignment(ToQt(a));
        if (caption)
            bf.setProperty(CaptionProperty, true);
        if (first)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf, Format(12));
        first = false;
    };
    if (withHeader)
        for (const std::string* line : { &plan.HeaderLine1, &plan.HeaderLine2 }) {
            block(Align::Right);
            c.insertText(Q(*line), Format(8));
        }
    int pictures = 0;
    for (const Block& b : plan.Blocks) {
        block(b.Alignment);
        switch (b.Type) {
        case Block::Kind::Paragraph:
            for (const Run& r : b.Runs)
                InsertText(c, r.Text, Format(r.Size, r.Bold, r.Italic, r.Superscript));
            break;
        case Block::Kind::Fragment:
            if (b.File.empty() || !InsertFragment(c, b.File, b.ParagraphNumber))
                Placeholder(c,
                    (b.File.empty() ? b.MissingName : b.File)
                        + (b.ParagraphNumber > 0 ? " §" + std::to_string(b.ParagraphNumber)
                                                 : std::string()));
            break;
        case Block::Kind::Picture:
            InsertPicture(c, *doc, b, ++pictures, textWidth);
            break;
        case Block::Kind::Table:
            InsertTable(c, *b.Grid);
            break;
        }
        caption = b.Type == Block::Kind::Picture;
    }
    return doc;
}

std::unique_ptr<QTextDocument> BuildPagedReportDocument(
    const ReportPlan& plan, QPaintDevice* device, const QSizeF& page)
{
    auto doc = BuildReportDocument(plan, false, page.width() - 2 * ReportDocumentMargin);
    if (device)
        doc->documentLayout()->setPaintDevice(device);
    doc->setPageSize(page);
    KeepCaptionsWithPictures(*doc);
    return doc;
}

namespace {

// The word processor lays out the pages of the .odt itself, so the file carries the rule that
// BuildPagedReportDocument applies to the PDF: a picture's paragraph is kept with the next one,
// its caption, and the caption's lines are kept together. Qt's ODF writer cannot say so: it names
// a block's automatic style after its format index ("p12"), and the rules are added to the styles
// of the marked blocks in "content.xml". Where the archive or its styles are not as expected,
// the file stays as Qt wrote it: without the rules, but whole.
std::string KeepCaptionsWithPicturesInOdt(const QTextDocument& doc, std::string odt)
{
    std::set<std::string> pictures, captions;
    const auto style
        = [](const QTextBlock& b) { return "p" + std::to_string(b.blockFormatIndex()); };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().boolProperty(KeepsCaptionProperty) && b.next().isValid())
            pictures.insert(style(b));
        if (b.blockFormat().boolProperty(CaptionProperty))
            captions.insert(style(b));
    }
    auto kept = RewriteZipEntry(odt, "content.xml",
        [&](std::string_view content) { return AddParagraphKeeps(content, pictures, captions); });
    return kept ? std::move(*kept) : std::move(odt);
}

} // namespace

std::optional<std::string> ReportOdt(const ReportPlan& plan)
{
    const auto doc = BuildReportDocument(plan, true, OdtTextWidth);
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&written, "ODF");
    if (!writer.write(doc.get()))
        return std::nullopt;
    return KeepCaptionsWithPicturesInOdt(*doc, written.data().toStdString());
}

std::optional<std::string> ReportPdf(const ReportPlan& plan)
{
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&written);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(96);
    pdf.setTitle(Q(plan.Title));
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    QPainter p;
    if (!p.begin(&pdf))
        return std::nullopt;
    QFont headerFont = p.font();
    headerFont.setPointSize(8);
    const int headerHeight = QFontMetrics(headerFont, &pdf).height() * 3;
    const double bodyHeight = page.height() - headerHeight;
    const auto doc = BuildPagedReportDocument(plan, &pdf, QSizeF(page.width(), bodyHeight));
    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        p.setFont(headerFont);
        p.drawText(QRect(0, 0, page.width(), headerHeight), Qt::AlignRight | Qt::AlignTop,
            Q(plan.HeaderLine1) + QLatin1Char('\n') + Q(plan.HeaderLine2));
        p.save();
        p.translate(0, headerHeight - i * bodyHeight);
        doc->drawContents(&p, QRectF(0, i * bodyHeight, page.width(), bodyHeight));
        p.restore();
    }
    if (!p.end())
        return std::nullopt;
    return written.data().toStdString();
}

namespace {

std::string WriteNewDocument(const std::optional<std::string>& content, const std::string& path)
{
    if (!content)
        return DocumentNotWritten;
    const platform::WriteFailure failed = platform::WriteNewFiles({ { path, *content } });
    return failed.Error == 0 ? std::string() : std::string(std::strerror(failed.Error));
}

} // namespace

std::string WriteReportOdt(const ReportPlan& plan, const std::string& path)
{
    return WriteNewDocument(ReportOdt(plan), path);
}

std::string WriteReportPdf(const ReportPlan& plan, const std::string& path)
{
    return WriteNewDocument(ReportPdf(plan), path);
}

namespace {
const QLocale& ReportLocale()
{
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}
} // namespace

std::string ReportDateText(const QDate& date)
{
    return ReportLocale().toString(date, QLocale::ShortFormat).toStdString();
}

std::string ReportTimeText(const QTime& time)
{
    return ReportLocale().toString(time, QLocale::ShortFormat).toStdString();
}

std::string GeneratedDocumentsFolder(const std::string& appFolder)
{
    return appFolder + "Documents/";
}

std::string NewDocumentPath(const std::string& appFolder, const std::string& testName,
    const QDateTime& when, const std::string& extension)
{
    const QString folder = Q(GeneratedDocumentsFolder(appFolder));
    if (!QDir().mkpath(folder))
        return {};
    const QString stem = Q(testName.empty() ? std::string("report") : testName) + QLatin1Char('_')
        + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = folder + stem + Q(extension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + stem + QStringLiteral("_%1").arg(n) + Q(extension);
    return path.toStdString();
}

} // namespace quelmora::report
