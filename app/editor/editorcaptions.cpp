/*
 * Supplies the editor's texts in English and Russian: fixed captions looked up by control name,
 * the items of its lists, and two texts composed on demand. The captions come as one table with
 * both languages side by side, while the other functions take the language as a flag and return
 * only the text asked for. Nothing here touches a control or keeps the chosen language, so a
 * change of language means asking again. The order of the list items matters beyond this code,
 * because the units of rates and times are numbered in the same order.
 */
#include "editorcaptions.h"

#include "editorseries.h"

namespace quelmora::editor {

const std::vector<Caption>& EditorCaptions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The literals follow the field order of Caption: name, English, Russian; swapping two
    // of them still compiles and shows the wrong language.
    static const std::vector<Caption> captions = {
        { "SSTab(0)", "Test", "Опробование" },
        { "SSTab(1)", "Data", "Данные" },
        { "SSTab(2)", "Options", "Опции" },
        { "C_load", "Load...", "Загрузить..." },
        { "C_create", "Create", "Создать" },
        { "C_save", "Save", "Сохранить" },
        { "C_OK", "OK", "OK" },
        { "C_cncl", "Cancel", "Отмена" },
        { "C_help", "Help...", "Справка..." },
        { "C_NewRow", "New row", "Добавить ряд" },
        { "C_InsRow", "Insert row", "Вставить ряд" },
        { "C_DelRow", "Delete row", "Удалить ряд" },
        { "C_InsWell", "Insert well", "Вставить скважину" },
        { "C_LoadTime", "Load well", "Загрузить скважину" },
        { "C_Schema", "Conceptual scheme...", "Схема..." },
        { "C_coord", "Coordinates...", "Координаты..." },
        { "C_DataLog", "Data loading...", "Загрузка данных..." },
        { "L_PumpName", "Title of the test:", "Название:" },
        { "Op_well(0)", "Pumping wells", "Опытные скв." },
        { "Op_well(1)", "Observ. wells", "Набл. скв." },
        { "C_Up", "Up", "Вверх" },
        { "C_Down", "Down", "Вниз" },
        { "C_well_new", "New", "Добавить" },
        { "C_well_insert", "Insert", "Вставить" },
        { "C_well_del", "Delete", "Удалить" },
        { "L_wellname", "Well name:", "Имя скв.:" },
        { "L_head", "Static water level, m", "Начальный напор, м" },
        { "L_thick", "Aquifer thickness, m", "Мощность пласта, м" },
        { "L_thick_aquitard", "Aquitard thickness, m", "Мощность разд. слоя, м" },
        { "L_width", "Width of strip aquifer, m", "Ширина пласта-полосы, м" },
        { "L_tmax", "Duration of the pumping, day", "Длительность откачки, сут" },
        { "L_thick2", "Aquifer #2 thickness, m", "Мощность пласта №2, м" },
        { "L_thick_aquitard2", "Aquitard #2 thickness, m", "Мощность разд. слоя №2, м" },
        { "L_angle", "Angle, degree", "Угол, градус" },
        { "L_slope", "Slope, grad", "Наклон, градус" },
        { "Op_Data(0)", "Time", "Время" },
        { "Op_Data(1)", "Drawdown", "Понижение" },
        { "Op_Data(2)", "Constant rate", "Расход" },
        { "Op_Data(3)", "Variable rate", "Расход dQ" },
        { "Op_Data(4)", "Distance", "Расстояние" },
        { "Op_Data(5)", "Screen level", "Смещение" },
        { "Op_Data(6)", "Well data", "Скважина" },
        { "Op_Data(7)", "Time of recovery", "Время восстан." },
        { "Op_Data(8)", "Recovery", "Восстановление" },
        { "Op_Data(9)", "Last drawdown", "Окончание" },
        { "Op_Data(10)", "t - s", "Замеры по скв." },
        { "L_InsWell", "Observation well:", "Набл. скважина:" },
        { "L_rate", "Rate dimension:", "Расход:" },
        { "Fr_copy", "Choose action for cell selection", "Выбор действия для выделенных ячеек" },
        { "Op_how(0)", "Copy selected cells (SC)", "Копировать выделенные ячейки (ВЯ)" },
        { "Op_how(1)", "Add value to selected cells  (SC + V)",
            "Добавить значение к выделенным ячейкам (ВЯ + З)" },
        { "Op_how(2)", "Multiply value on selected cells (SC * V)",
            "Умножить значение на выделенные ячейки (ВЯ * З)" },
        { "Op_how(3)", "Divide selected cells (SC / V)",
            "Поделить выделенные ячейки на значение (ВЯ / З)" },
        { "Op_how(4)", "Subtract selected cells from value (V - SC)",
            "Вычесть выделенные ячейки из значения (З - ВЯ)" },
        { "Op_how(5)", "Divide values on selected cells (V / SC)",
            "Поделить значение на выделенные ячейки (З / ВЯ)" },
        { "L_change", "Value (V)", "Значение (З)" },
        { "Fr_load", "Load dat-file", "Загрузка файла в формате DAT" },
        { "Ch_firstline", "First line is column titles", "Первая строка - заголовок колонки" },
        { "Op_Load(0)", "Global load (rewrite time, drawdown/recovery)",
            "Глобальная загрузка (переписывается время, понижение/восстановление)" },
        { "Op_Load(1)", "Load column number:", "Загрузить колонку номер:" },
        { "L_ncol", "to:", "в:" },
        { "L_timeColumn", "Dimension for time loading:", "Размерность для времени:" },
        { "L_notr", "Number of reflection", "Количество отражений (для ограниченных пластов)" },
    };
    return captions;
}

std::vector<std::string> EditorListItems(const std::string& name, bool english)
{
    // Both languages list the same items in the same order, so a position in the list means the
    // same thing whichever is shown. An item added to one must be added to the other at the same
    // place.
    if (name == "Cmb_dd_rec")
        return english ? std::vector<std::string> { "Drawdown", "Recovery", "Rate" }
                       : std::vector<std::string> { "Понижение", "Восстановление", "Расход" };
    // The order is that of the factors in EditorRateFactor, whose units count from 1: the second
    // item, m^3/hour, is unit 2 with factor 24, and the last, l/s, is unit 8 with factor 86.4.
    // Reordering the items alone would convert rates by the wrong factor.
    if (name == "Cmb_rate")
        return english ? std::vector<std::string> { "m^3/day", "m^3/hour", "m^3/min", "m^3/s",
            "l/day", "l/hour", "l/min", "l/s" }
                       : std::vector<std::string> { "м^3/сут", "м^3/час", "м^3/мин", "м^3/сек",
                             "л/сут", "л/час", "л/мин", "л/сек" };
    // The same order as the time columns 1 to 4 of the grid, from days down to seconds.
    if (name == "Cmb_timeColumn")
        return english ? std::vector<std::string> { "Day", "Hour", "Minute", "Second" }
                       : std::vector<std::string> { "Сутки", "Час", "Минута", "Секунда" };
    // The first item is a single space, and from there on position and value part ways: position 6
    // holds "6" but position 7 holds "9". The number has to be taken from the text, not from the
    // index.
    if (name == "Cmb_nAngle")
        return { " ", "1", "2", "3", "4", "5", "6", "9", "10", "15", "20", "30", "45", "60", "90" };
    // An unknown name is no error: a misspelled one shows up as a list without items.
    return {};
}

std::string EditorCaption(const std::string& testName, bool english)
{
    // The extension is added to whatever name is given: "Well1" ends the caption with
    // "[Well1.eat]", and a name that already carries the extension would show it twice.
    return std::string(english ? "Editor for aquifer test data"
                               : "Редактор для ввода данных опытно-фильтрационного опробования")
        + " [" + testName + ".eat]";
}

std::string SeriesWellLabel(int kind, bool english)
{
    // Kinds other than SeriesRate get the observation well, in the same words as the "L_InsWell"
    // caption; a change of wording belongs in both places.
    if (kind == SeriesRate)
        return english ? "Pumping well:" : "Опытная скв.:";
    return english ? "Observation well:" : "Набл. скважина:";
}

} // namespace quelmora::editor
