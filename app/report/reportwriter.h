#pragma once

// Writes the report plan as an OpenDocument text and as a PDF. The plan holds everything the
// report says; this unit only lays it out: the fragments (shipped HTML) are inserted as rich
// text, the pictures scaled, the tables with their merged cells and the superscript 3 of
// "м3".

#include "reportplan.h"

#include <QDateTime>
#include <QSizeF>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <string>

class QPaintDevice;

namespace quelmora::report {

// The laid-out document, with margins of ReportDocumentMargin around its text. withHeader puts
// the two header lines at the top (the .odt has no page header of its own); the PDF draws them on
// every page instead. Pictures wider than textWidth (document pixels, 96 to the inch; 0 for no
// limit) are scaled down to it.
std::unique_ptr<QTextDocument> BuildReportDocument(
    const ReportPlan& plan, bool withHeader, double textWidth = 0);
inline constexpr double ReportDocumentMargin = 4;

// The document as the PDF prints it: laid out for `device` (none: the screen) on pages of
// `page` (document pixels, the header's room taken off), no header lines. A picture and its
// caption, the paragraph after it, never part across a page break: where they would, the
// picture starts the next page.
std::unique_ptr<QTextDocument> BuildPagedReportDocument(
    const ReportPlan& plan, QPaintDevice* device, const QSizeF& page);

// The width of the text on the page that a word processor gives the .odt, which carries no
// page layout of its own: A4 less margins of 2 cm, that is 17 cm, in document pixels.
inline constexpr double OdtTextWidth = 170.0 / 25.4 * 96.0;

// The bytes of the .odt and of the .pdf, nothing when Qt cannot write the document. Qt writes
// them into memory, where no write fails unseen, and the file is then written by checked writes.
// The .odt's paragraph styles keep each picture on the page of its caption (the paragraph after
// it) when a word processor lays out its pages.
std::optional<std::string> ReportOdt(const ReportPlan& plan);
std::optional<std::string> ReportPdf(const ReportPlan& plan);
// Each writes its document as a new file at path, whole or not at all, never over a file that
// is there. "" on success, otherwise the reason (the system's, such as "No space left on
// device", when a write failed).
std::string WriteReportOdt(const ReportPlan& plan, const std::string& path);
std::string WriteReportPdf(const ReportPlan& plan, const std::string& path);
// What a report says when Qt could not write a document.
inline constexpr const char* DocumentNotWritten = "the document could not be written";

// The date and the time of the header line, in the language of the report's texts (Russian,
// whatever the interface language or the system's locale), short forms: "13.12.2026", "10:20".
std::string ReportDateText(const QDate& date);
std::string ReportTimeText(const QTime& time);

// The folder of generated documents under the program folder (never the test folder).
std::string GeneratedDocumentsFolder(const std::string& appFolder);
// A new file in that folder named by the test, the date and the time, with a number added when
// a file of that name is already there, so nothing earlier is overwritten. The folder is made
// when missing; "" when it cannot be.
std::string NewDocumentPath(const std::string& appFolder, const std::string& testName,
    const QDateTime& when, const std::string& extension);

} // namespace quelmora::report
