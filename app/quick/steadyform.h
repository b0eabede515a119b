#pragma once

#include "app/quick/quickwindow.h"
#include "app/quick/steadysketch.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QTabWidget;

namespace quelmora::quick {

// A scheme sketch: a small drawing of a steady-state scheme, painted from its state alone.
class SchemeSketch final : public QWidget
{
    Q_OBJECT

public:
    SchemeSketch(SketchScheme scheme, QWidget* parent);

    const SketchState& State() const { return m_state; }
    void SetState(const SketchState& state);
    QSize sizeHint() const override { return { 150, 120 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SketchState m_state;
};

// The common frame of the tabbed steady-state calculators: the tabs on SSTab, each with its
// sketch, boxes and results, and "Help..." and "Close" below. A typed change of an input box
// clamps it and recomputes the visible tab; switching tabs recomputes nothing. "Close" (or Esc)
// writes the settings file and unloads the window; its title bar unloads it without writing.
// As a calculator it has no time: calc2(0) recomputes the visible tab and T_ct is null.
class SteadyForm : public QuickForm, public QuickCalculator
{
    Q_OBJECT

public:
    void Activate() override;

    void calc2(uint8_t flag) override;
    QLineEdit* T_ct() const override { return nullptr; }
    QString Caption(bool english) const override
    {
        return QString::fromUtf8(english ? m_title.English : m_title.Russian);
    }
    QWidget* Form() override { return this; }

    QTabWidget* Tabs() const { return m_tabs; }
    // The sketch of a tab.
    SchemeSketch* Sketch(int tab) const;

protected:
    enum class Clamp { NonNegative, Positive };

    SteadyForm(const char* name, const char* designTitle, Titles title, int helpTopic,
        std::string settingsName, std::span<const CaptionText> captions, QWidget* parent);

    // Recomputes the tab that SSTab shows, under the hourglass.
    virtual void Compute(int tab) = 0;
    // The settings file's text from the boxes as they stand.
    virtual std::string SettingsText() const = 0;

    // A new tab with its sketch on the left and a grid for its rows on the right.
    QGridLayout* AddTab(const char* russian, Titles tabTitle, SketchScheme scheme);
    QLineEdit* Input(QGridLayout* grid, int row, int column, const char* label, const char* text,
        const char* name, const char* design, Clamp clamp);
    QLineEdit* Result(QGridLayout* grid, int row, int column, const char* label, const char* text,
        const char* name);
    QCheckBox* CheckBox(const char* name, const char* text);
    void AddButtons();

    // The recompute of the visible tab that an event of the window runs.
    void Recompute();
    std::string SettingsPath() const;
    // The stored items, each as a single-precision number; items that cannot be read are empty.
    std::vector<std::optional<float>> ReadItems(int count) const;
    // A loaded number into its box, as its result text.
    static void Put(QLineEdit* box, float value);
    // A result into its box; MissingValue empties it.
    static void Show(QLineEdit* box, float value);

private:
    void InputChange(QLineEdit* box, Clamp clamp);
    void C_close_Click();

    Titles m_title;
    int m_helpTopic;
    std::string m_settingsName;
    std::span<const CaptionText> m_captions;
    std::vector<Titles> m_tabTitles;
    std::vector<SchemeSketch*> m_sketches;
    QTabWidget* m_tabs = nullptr;
};

} // namespace quelmora::quick
