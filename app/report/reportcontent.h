#pragma once

// Where the report finds its shipped content in the resource folder. The fragments are rich
// text (HTML) stored under the base names the choosers compose: "QELREP/" for the method texts,
// the "Dop_" supplements and the literature "ref.doc", "QELREP/PARAM/" for the parameter
// descriptions, "PICTURE/" for the scheme pictures (GIF, no extension). Names are found
// without regard to case. Each function gives "" when nothing is shipped under the name, and
// the report shows a placeholder in its place.

#include <string>
#include <string_view>

namespace quelmora::report {

inline constexpr std::string_view FragmentFolder = "QELREP/";
inline constexpr std::string_view ParamFragmentFolder = "QELREP/PARAM/";
inline constexpr std::string_view PictureFolder = "PICTURE/";
inline constexpr std::string_view LiteratureDocument = "ref.doc";

// The supplements that follow or replace a method description: rate-step and group-pumping
// forms of a solution, recovery forms, anisotropy and the corrected drawdown of water-table
// aquifers.
inline constexpr std::string_view SupplementDocuments[] = { "Dop_PR.doc", "Dop_nWRs.doc",
    "Dop_nWRf.doc", "Dop_Rs.doc", "Dop_Rf.doc", "Dop_dQR.doc", "Dop_nWdQR.doc", "Dop_nW.doc",
    "Dop_dQ.doc", "Dop_dQnW.doc", "Dop_aniz.doc", "Dop_scorrect.doc" };

// The shipped file of a composed fragment name ("Theis-101.doc", "Dop_nW.doc", "ref.doc")
// under resourceFolder + "QELREP/".
std::string ReportFragmentFile(const std::string& resourceFolder, std::string_view docName);

// The shipped description of a parameter document base name ("T", "a0", "S1'").
std::string ReportParamFragmentFile(const std::string& resourceFolder, std::string_view baseName);

// The shipped scheme picture of a base name ("theis-at3", "slug-at5_r").
std::string ReportPictureFile(const std::string& resourceFolder, std::string_view baseName);

} // namespace quelmora::report
