/*
 * Charts the plotted points of "obs.tm", with the calculated lines of "calc.tm" when that file
 * exists, in a new .xlsx workbook and opens it. Texts and settings from the session and the links
 * go into one set of inputs, from which a plan is built and written. Failures, thrown or returned,
 * end up in one error text that is shown after the cursor is restored.
 */
#include "createworkbook.h"

#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/paramlist.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "reportplan.h"
#include "reportwriter.h"
#include "workbookwriter.h"

#include <QApplication>
#include <QDateTime>

namespace quelmora::report {

namespace {

void Show(const Session& session, const platform::Bilingual& text, platform::MessageIcon icon,
    QWidget* parent)
{
    platform::Services().Messages->Show(parent, text,
        platform::Bilingual { "QUELMORA", "QUELMORA" }, icon, platform::MessageButtons::Ok,
        session.IsEnglish);
}

} // namespace

std::string CreateExcelPlot(const Session& session, const WorkbookLinks& links, QWidget* parent)
{
    const std::string& app = session.Folders.AppFolder;
    const std::string obs = app + "obs.tm";
    // Checked before the wait cursor is set, so this early return has no cursor to restore.
    if (!platform::FileExists(obs)) {
        Show(session,
            { "There are no plotted points to chart (no " + obs + ").",
                "Нет точек графика для построения (нет " + obs + ")." },
            platform::MessageIcon::Warning, parent);
        return {};
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDateTime now = QDateTime::currentDateTime();
    WorkbookInputs in;
    in.Date = ReportDateText(now.date());
    in.Time = ReportTimeText(now.time());
    if (links.GridHeaders)
        in.GridHeaders = links.GridHeaders();
    in.Caption = links.Caption;
    in.TitleX = links.TitleX;
    in.TitleY = links.TitleY;
    in.LogarithmicAxes = links.LogarithmicAxes;
    in.ShowAxisTitles = links.ShowAxisTitles;
    in.ParamList = ParamListText(session);
    // Declared outside the try block because the code after it uses them to tell success from
    // failure and to name the place.
    std::string path;
    std::string error;
    BilingualText gaps;
    // An exception must not leave the function here, or the wait cursor would stay on; its text
    // becomes the error shown.
    try {
        in.ObsText = text::ReadTextFile(obs);
        // Without "calc.tm" the gaps stay empty, so the closing message is plain information and
        // not a warning.
        if (platform::FileExists(app + "calc.tm")) {
            in.CalcText = text::ReadTextFile(app + "calc.tm");
            gaps = ResultGaps(session, links.Drawn);
        }
        const WorkbookPlan plan = BuildWorkbookPlan(session, in);
        path = NewDocumentPath(app, session.Folders.TestName, now, ".xlsx");
        // WriteWorkbook returns the reason for a failure, and an empty text counts as success.
        error = path.empty() ? "the folder cannot be made" : WriteWorkbook(plan, path);
    } catch (const std::exception& e) {
        error = e.what();
    }
    QApplication::restoreOverrideCursor();
    if (!error.empty()) {
        // The path is still empty if reading or planning threw, or if no folder could be made; the
        // folder is named then.
        const std::string where = path.empty() ? GeneratedDocumentsFolder(app) : path;
        Show(session,
            { "The plot cannot be written:\n" + where + "\n" + error,
                "График не может быть записан:\n" + where + "\n" + error },
            platform::MessageIcon::Error, parent);
        return {};
    }
    // The calculated lines pass over the points without a value: the message names them.
    const BilingualText ready = ReadyMessage({ "Plot is ready", "График готов" }, gaps);
    Show(session, { ready.English, ready.Russian },
        gaps.English.empty() ? platform::MessageIcon::Information : platform::MessageIcon::Warning,
        parent);
    // The workbook is already written, so its path is returned even if nothing opens it.
    if (!platform::Services().Processes->OpenDocument(path))
        Show(session,
            { "No application opens the plot:\n" + path,
                "Нет программы, открывающей график:\n" + path },
            platform::MessageIcon::Error, parent);
    return path;
}

} // namespace quelmora::report
