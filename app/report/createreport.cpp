/*
 * Gathers the session's results, the table headings and the plot picture into one set of inputs,
 * builds a plan from it and renders that plan as .odt and .pdf. Both documents are complete in
 * memory before either is written, and they are written in one call. The wait cursor covers all of
 * this, and messages appear only after it is restored. The steps share one error text, and an
 * empty one means success.
 */
#include "createreport.h"

#include "app/platform/services.h"
#include "core/platform/files.h"
#include "reportwriter.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstring>

namespace quelmora::report {

namespace {

const platform::Bilingual Title { "QUELMORA", "QUELMORA" };

// In the language of the session the report is made of.
void Show(const Session& session, const platform::Bilingual& text, platform::MessageIcon icon,
    QWidget* parent)
{
    platform::Services().Messages->Show(
        parent, text, Title, icon, platform::MessageButtons::Ok, session.IsEnglish);
}

void Fail(const Session& session, const platform::Bilingual& what, const std::string& path,
    const std::string& reason, QWidget* parent)
{
    const std::string tail = "\n" + path + (reason.empty() ? "" : "\n" + reason);
    Show(session, { what.English + tail, what.Russian + tail }, platform::MessageIcon::Error,
        parent);
}

} // namespace

std::string CreateWordReport(Session& session, const ReportLinks& links, QWidget* parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Taken once, so the date and time in the report and both file names refer to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    ReportInputs in;
    in.Date = ReportDateText(now.date());
    in.Time = ReportTimeText(now.time());
    if (links.GridHeaders)
        in.GridHeaders = links.GridHeaders();
    // Must come before the lines below, which decide by in.HasResult whether gaps are looked for
    // and the label is emptied.
    ReadResultFiles(session, in);
    const BilingualText gaps = in.HasResult
        ? ResultGaps(session, links.Drawn ? links.Drawn() : DrawnResult {})
        : BilingualText {};
    in.ResultGaps = gaps.Russian;
    // The plot picture lives only while the report is written.
    QTemporaryDir scratch;
    // A missing link, a null picture, no temporary folder or a failed save leaves in.PlotPicture
    // unset, and the report is still made.
    const QImage picture = links.PlotPicture ? links.PlotPicture() : QImage();
    if (!picture.isNull() && scratch.isValid()) {
        const QString file = scratch.filePath(QStringLiteral("plot.png"));
        if (picture.save(file))
            in.PlotPicture = file.toStdString();
    }
    const ReportPlan plan = BuildReportPlan(session, in);
    // Emptied only after the picture has been taken and the plan built; a later failure to write
    // does not bring the label back.
    if (in.HasResult && links.ClearParamLabel)
        links.ClearParamLabel();

    const std::string& app = session.Folders.AppFolder;
    const std::string odt = NewDocumentPath(app, session.Folders.TestName, now, ".odt");
    const std::string pdf = NewDocumentPath(app, session.Folders.TestName, now, ".pdf");
    std::string error;
    // The path named in the failure message, the .odt unless a branch below replaces it.
    std::string where = odt;
    // Each condition performs the next step, so a step runs only if those before it succeeded. A
    // document that fails to render stops the chain before any file is written.
    if (odt.empty() || pdf.empty()) {
        error = "the folder cannot be made";
        where = GeneratedDocumentsFolder(app);
    } else if (const auto odtBytes = ReportOdt(plan), pdfBytes = ReportPdf(plan);
               !odtBytes || !pdfBytes) {
        error = DocumentNotWritten;
    } else if (const platform::WriteFailure failed
               = platform::WriteNewFiles({ { odt, *odtBytes }, { pdf, *pdfBytes } });
               failed.Error != 0) {
        // Neither document is left: a report is both or nothing.
        error = std::strerror(failed.Error);
        where = failed.Path;
    }
    QApplication::restoreOverrideCursor();
    if (!error.empty()) {
        Fail(session, { "The report cannot be written:", "Отчет не может быть записан:" }, where,
            error, parent);
        return {};
    }
    const BilingualText ready = ReadyMessage({ "Report is ready", "Отчет готов" }, gaps);
    Show(session, { ready.English, ready.Russian },
        gaps.English.empty() ? platform::MessageIcon::Information : platform::MessageIcon::Warning,
        parent);
    // A failure to open is only reported: the documents stay and the path is still returned.
    if (!platform::Services().Processes->OpenDocument(odt))
        Fail(session, { "No application opens the report:", "Нет программы, открывающей отчет:" },
            odt, std::string(), parent);
    return odt;
}

} // namespace quelmora::report
