#pragma once

#include "app/tools/toolform.h"
#include "app/tools/unittables.h"

#include <QList>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace quelmora::tools {

// A window of unit converters: on each tab a list of units, a start box and one result box per
// unit. A change of the start text or of the chosen unit converts at once; every activation sets
// the captions in the interface language and puts every list back on its first unit, except the
// one that only brings a switched language: there each list keeps the unit the user chose.
class ConverterForm : public ToolForm
{
    Q_OBJECT

public:
    void Load() { }
    void Activate() override;

protected:
    enum class Kind { Standard, Rate, Density, Temperature };
    struct ConverterEntry
    {
        const char* List; // Cmb_k
        const char* Start; // T_kstart
        const char* Boxes; // T_k
        const char* Labels; // L_k
        Kind kind;
        Quantity quantity; // unused for temperature
    };
    struct TabCaption
    {
        const char* English;
        const char* Russian;
    };

    ConverterForm(const char* name, int firstTopic);
    // A converter's controls on a page, laid out in two columns when it has many units.
    QWidget* AddConverter(QWidget* page, const ConverterEntry& entry);
    void AddTab(QWidget* page, TabCaption caption);
    // Window and frame captions, besides the tabs and the unit labels.
    virtual void SetOtherCaptions(bool english) = 0;
    // Converts the tab of the converter with this list again.
    void ConvertList(const QString& listName);

private:
    struct Converter
    {
        ConverterEntry entry {};
        QComboBox* list = nullptr;
        QLineEdit* start = nullptr;
        QList<QLineEdit*> boxes;
        QList<QLabel*> labels;
    };
    void Convert(size_t index);

    QTabWidget* m_tabs;
    std::vector<TabCaption> m_tabCaptions;
    std::vector<Converter> m_converters;
};

// The first set: hydraulic conductivity, transmissivity, permeability, rate (with a density for
// the mass rates), pressure, density with degrees API, viscosity and temperature.
class F_dim final : public ConverterForm
{
    Q_OBJECT

public:
    F_dim();

private:
    void SetOtherCaptions(bool english) override;
};

// The second set: time, length, area, volume and mass.
class F_dim2 final : public ConverterForm
{
    Q_OBJECT

public:
    F_dim2();

private:
    void SetOtherCaptions(bool english) override;
};

} // namespace quelmora::tools
