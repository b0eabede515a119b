/*
 * Runs AddParagraphKeeps on one fixed ODF document with different sets of style names and compares
 * the whole returned text with a hand-edited copy of the same constant. Because expected texts
 * differ from the input in a single fragment, a case pins both the added attributes and every byte
 * that must stay as it was. An empty optional is the expected answer where there is nothing to
 * change.
 */
#include "app/report/odtkeeps.h"

#include <gtest/gtest.h>

using namespace quelmora::report;

namespace {

// The styles part of a "content.xml" as Qt's ODF writer lays it out: a style with no property,
// one whose properties hold children, and two names that begin alike.
constexpr const char* Content = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0">
  <office:automatic-styles>
    <style:style style:name="p1" style:family="paragraph">
      <style:paragraph-properties/>
    </style:style>
    <style:style style:name="p12" style:family="paragraph">
      <style:paragraph-properties fo:text-align="center">
        <style:tab-stops/>
      </style:paragraph-properties>
    </style:style>
    <style:style style:name="p3" style:family="paragraph">
      <style:paragraph-properties fo:keep-together="true"/>
    </style:style>
    <style:style style:name="c4" style:family="text">
      <style:text-properties fo:font-size="12pt"/>
    </style:style>
  </office:automatic-styles>
  <office:body><office:text><text:p text:style-name="p1">p12</text:p></office:text></office:body>
</office:document-content>
)";

TEST(OdtParagraphKeeps, RulesGoToTheNamedParagraphStylesOnly)
{
    const std::string content = Content;
    // Edits only the first occurrence, so the fragment has to be unique or come first in the
    // constant. A fragment that no longer occurs there gives an empty string, not the unchanged
    // document.
    const auto replaced = [&content](const char* from, const char* to) {
        std::string s = content;
        const size_t at = s.find(from);
        return at == std::string::npos ? std::string()
                                       : s.replace(at, std::string(from).size(), to);
    };
    struct Case
    {
        const char* Name;
        // Style names that are to get fo:keep-with-next and fo:keep-together. A name in both sets
        // gets both attributes, in that order, as p12 does.
        std::set<std::string> WithNext, Together;
        // The complete document after the edit, or nullopt when no style took a rule.
        std::optional<std::string> Result;
    };
    const Case cases[] = {
        { "both rules on one style, the other style alike in name untouched", { "p12" }, { "p12" },
            replaced(R"(center">)",
                R"(center" fo:keep-with-next="always" fo:keep-together="always">)") },
        { "an empty element", { "p1" }, {},
            replaced(R"(<style:paragraph-properties/>)",
                R"(<style:paragraph-properties fo:keep-with-next="always"/>)") },
        { "a rule the writer put there is not overwritten", {}, { "p3" }, std::nullopt },
        { "nothing to add", {}, {}, std::nullopt },
        { "a style not there", { "p2" }, {}, std::nullopt },
        { "a text style", {}, { "c4" }, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddParagraphKeeps(content, c.WithNext, c.Together), c.Result) << c.Name;
    // Without the styles or their namespace, nothing is guessed.
    for (const char* part : { "<office:automatic-styles>", "xmlns:fo=" })
        EXPECT_EQ(AddParagraphKeeps(replaced(part, "<x"), { "p1" }, {}), std::nullopt) << part;
}

} // namespace
