/*
 * Holds the fixed texts of the main window in English and Russian and finds them by control name.
 * Two constant tables, one for menus and one for toolbar tooltips, are each built on first use and
 * then shared by every caller. The lookup walks both and hands back a copy of the text in the
 * language asked for, or an empty string for a name in neither. Nothing here remembers the current
 * language, so the caller passes it each time and asks again after a switch. The window title with
 * a test's path is put together separately and is the same in both languages.
 */
#include "mfcaptions.h"

namespace quelmora {

// The key of a row is the objectName of a menu or item, spelled exactly, with the index in
// brackets for a member of a control array. Renaming a control without its row, or the reverse,
// leaves that control without a caption, and the compiler cannot notice it. The text is no key:
// "Open..." stands under both Mf_open and Mm_open, with the same Russian text as well.
const std::vector<MainCaption>& MainMenuCaptions()
{
    // Each row is name, English, Russian, in that order; swapping the last two would show the
    // wrong language for that item alone. Where a text is not translated, as with the units of
    // time and rate, it is still written twice, because the lookup does not fall back from one
    // language to the other. No text contains an ampersand, which Qt menus would take as the mark
    // of a shortcut letter; a literal one would have to be doubled.
    static const std::vector<MainCaption> captions {
        // File
        { "M0_file", "File", "Файл" },
        { "Mf_create", "New...", "Создать..." },
        { "Mf_open", "Open...", "Открыть..." },
        { "Mf_editor", "Editor...", "Редактор..." },
        { "Mf_SavePlot", "Save plot...", "Сохранить график..." },
        { "Mf_LoadPlot", "Load plot...", "Загрузить график..." },
        { "Mf_History", "History...", "История..." },
        { "Mf_dat", "Save dat-file...", "Сохранить dat-файл..." },
        { "Mf_bmp", "Save bmp-file...", "Сохранить bmp-файл..." },
        { "Mf_pref", "Settings...", "Настройки..." },
        { "Mv_table", "Table", "Таблица" },
        { "M1_file(0)", "Files", "Files" }, // hidden placeholder of the recent files
        { "Mf_exit", "Exit", "Выход" },
        // View
        { "M0_view", "View", "Вид" },
        { "Mv_plot(0)", "All plots", "Все графики" },
        { "Mv_plot(2)", "s - lg(t)", "s - lg(t)" },
        { "Mv_redraw", "Redraw", "Обновить" },
        { "Mv_Enter", "Fix", "Фиксировать" },
        { "Mv_escape", "Escape from mode", "Выход из режима" },
        // Choose
        { "M0_choise", "Choose", "Выбор" },
        { "Mch_schema", "Scheme...", "Схема..." },
        { "Mch_type", "Test conditions...", "Опробование..." },
        { "Mch_choise(0)", "Plot...", "График..." },
        { "Mch_choise(1)", "Well...", "Скважина..." },
        { "Mch_choise(2)", "Time...", "Время..." },
        // Analysis
        { "M0_run", "Analysis", "Обработка" },
        { "Mrun_dm", "Direct solution...", "Прямое решение..." },
        { "Mrun_grm", "Graphical method", "Графоаналитический способ" },
        { "Mrun_bisector", "Bisecting line method...", "Способ биссектрисы..." },
        { "Mrun_im", "Inverse solution", "Обратное решение" },
        { "Mrun_mls", "Least-squares method...", "Метод наименьших квадратов..." },
        { "Mrun_u", "UCODE...", "UCODE..." },
        { "Mrun_DataCorrect", "Data correction...", "Корректировка данных..." },
        // Tools
        { "M0_tools", "Tools", "Инструменты" },
        { "Mt_value", "Value", "Значение" },
        { "Mt_line", "Line", "Прямая" },
        { "Mt_title", "Plot title...", "Название графика..." },
        { "Mt_text", "Text", "Текст" },
        { "Mt_textParam", "Show parameters", "Показать параметры" },
        { "Mt_Legend", "Show legend", "Показать легенду" },
        { "Mt_picture", "Copy and clipboard", "Копия и буфер обмена" },
        { "Mt_Word", "Create report (in Russian)", "Подготовить отчет" },
        { "Mt_Excel", "Create Excel plot", "Создать график в Excel" },
        { "Mt_axisDefault(0)", "Default axes", "Оси по умолчанию" },
        { "Mt_axisDefault(1)", "Refined axes", "Улучшенный вид осей" },
        { "Mt_axis", "Axis properties...", "Свойства осей..." },
        { "Mt_curve", "Observation data symbol...", "Вид кривых..." },
        { "Mt_s1s2", "Inversion", "Инверсия" },
        { "Mt_stepdq", "Step-function...", "Ступени расхода..." },
        { "Mt_Q_lgt", "Overlay rate plot", "Наложить график расхода" },
        // Model: areal model and quick estimating
        { "M0_model", "Model", "Модель" },
        { "M0_amodel", "TOLVARA model", "Аналитическая модель" },
        { "Ma_create", "New model...", "Создать..." },
        { "Ma_open", "Open model...", "Открыть..." },
        { "Ma_crQuelmora", "Create QUELMORA project...", "Создать QUELMORA проект..." },
        { "M0_quick", "Quick estimating", "Быстрый расчет" },
        { "Mq_schem_conf", "Confined aquifer...", "Напорный пласт..." },
        { "Mq_schem_unconf", "Unconfined aquifer...", "Безнапорный пласт..." },
        { "Mq_schem_leaky", "Leaky aquifer (1)...", "Пласт с перетеканием (1)..." },
        { "Mq_schem_LeakyUnconst", "Leaky aquifer (2)...", "Пласт с перетеканием (2)..." },
        { "Mq_schem_LeakyCapacity", "Leaky aquifer (3)...", "Пласт с перетеканием (3)..." },
        { "Mq_schem_pump2aquifer", "Pumping from two aquifers (1)...",
            "Откачка из двух пластов (1)..." },
        { "Mq_schem_pump2aquifer2", "Pumping from two aquifers (2)...",
            "Откачка из двух пластов (2)..." },
        { "Mq_schem_twolayer", "Two-layer aquifer...", "Двухслойный комплекс..." },
        { "Mq_schem_Multilayers", "Stratified aquifer systems...", "Слоистая система..." },
        { "Mq_schem_line", "Line source...", "Линейный источник..." },
        { "Mq_schem_bound", "Semiinfinite aquifer...", "Полуограниченный пласт..." },
        { "Mq_schem_strip", "Strip aquifer...", "Пласт-полоса..." },
        { "Mq_schem_Rectangular", "Rectangular aquifer...", "Прямоугольный пласт..." },
        { "Mq_schem_ConstantHead", "Constant-head test...", "Откачка с постоянным понижением..." },
        { "Mq_schem_slug", "Slug test...", "Экспресс-опробование..." },
        { "Mq_Steady", "Steady-state", "Стационар" },
        { "Mq_Steady_River", "Pumping near river...", "Откачка около реки..." },
        { "Mq_Steady_Dipole", "Dipole test...", "Дуплет..." },
        { "Mq_Steady_Circular", "Circular aquifer...", "Круговой пласт..." },
        { "Mq_Steady_Hetero", "Areally heterogeneous aquifer...", "Планово-неоднородный пласт..." },
        { "Mq_transmissivity", "Estimation...", "Оценка..." },
        { "Mq_Pit", "Inflow to pit...", "Приток в карьер..." },
        // Model: external model programs
        { "M0_Kasto", "Kasto", "Kasto" },
        { "Mm_create", "Create...", "Создать..." },
        { "Mm_open", "Open...", "Открыть..." },
        { "Mm_run", "Run KASTO...", "Запуск KASTO..." },
        { "Mm_postpr", "Postprocessor...", "Постпроцессор..." },
        { "Mm_UcodeKasto", "UCODE for KASTO...", "UCODE для KASTO..." },
        { "Mm_observ", "Observations...", "Наблюдения..." },
        { "M0_modfe", "MODFE", "MODFE" },
        { "Mm2_create", "New model...", "Создать..." },
        { "Mm2_open", "Open model...", "Открыть..." },
        { "Mm2_zona", "Heterogeneity zones...", "Зоны неоднородности..." },
        { "Mm2_run", "Run MODFE...", "Запуск MODFE..." },
        { "Mm2_postpr", "Postprocessor...", "Постпроцессор..." },
        { "M0_radflow", "RADFLOW", "RADFLOW" },
        { "Mm3_create", "New model...", "Создать..." },
        { "Mm3_open", "Open model...", "Открыть..." },
        { "Mm3_run", "Run RADFLOW...", "Запуск RADFLOW..." },
        { "Mm3_postpr", "Postprocessor...", "Постпроцессор..." },
        // Window, Language, Help
        { "M0_window", "Window", "Окно" },
        { "M1_horizont", "Horizontal", "Горизонтально" },
        { "M1_vertic", "Vertical", "Вертикально" },
        { "M1_cascade", "Cascade", "Каскадом" },
        { "M0_language", "Language", "Язык" },
        { "ML_EngRus(0)", "English", "Английский" },
        { "ML_EngRus(1)", "Russian", "Русский" },
        { "M0_help", "Help", "Справка" },
        { "MH_content", "Contents...", "Содержание..." },
        { "MH_about", "About QUELMORA...", "О программе QUELMORA..." },
        { "MH_param", "Parameters...", "Параметры..." },
        { "MH_function", "Functions...", "Функции..." },
        { "MH_unit", "Unit converter (part 1)...", "Единицы измерения (1)..." },
        { "MH_unit2", "Unit converter (part 2)...", "Единицы измерения (2)..." },
        { "MH_parref", "Tables...", "Табличные параметры..." },
        { "MH_digitize", "Digitize...", "Оцифровка..." },
        // The popups that are never on the menu bar: units of time and rate, selection.
        { "M0_time", "Time", "Time" },
        { "M1_d", "Day", "Day" },
        { "M1_h", "Hour", "Hour" },
        { "M1_min", "Minute", "Minute" },
        { "M1_s", "Second", "Second" },
        { "M1_lgt", "lg(t)", "lg(t)" },
        { "M1_lnt", "ln(t)", "ln(t)" },
        { "M0_rate", "Rate", "Rate" },
        { "M1_rate(1)", "m3/d", "m3/d" },
        { "M1_rate(2)", "m3/h", "m3/h" },
        { "M1_rate(3)", "m3/m", "m3/m" },
        { "M1_rate(4)", "m3/s", "m3/s" },
        { "M1_rate(5)", "l/d", "l/d" },
        { "M1_rate(6)", "l/h", "l/h" },
        { "M1_rate(7)", "l/m", "l/m" },
        { "M1_rate(8)", "l/s", "l/s" },
        { "M0_select", "Select", "Select" },
        { "M1_select(0)", "Select all", "Выбрать все" },
        { "M1_select(1)", "Deselect all", "Снять выделение" },
        { "M1_select(2)", "Invert", "Инвертировать" },
    };
    // The caller gets a reference to the one table, not a copy. The vector is constant and static,
    // so the reference and the addresses of its rows stay good until the program's static objects
    // are destroyed.
    return captions;
}

// Tooltips are kept apart from the menu captions because a button and the menu item of the same
// command may be worded differently: button 11 reads "Подбор параметров" in Russian, while Mrun_dm
// reads "Прямое решение...". A change of wording in one table does not reach the other.
const std::vector<MainCaption>& ToolbarTooltips()
{
    // The number in brackets is the button's position on the toolbar, counted from 1 with the
    // separators included. The numbers 1, 5, 10, 14 and 19 are left out because separators show no
    // tooltip, so moving a button means renumbering its row.
    static const std::vector<MainCaption> tooltips {
        { "Tlbr_main(2)", "Create", "Создать" },
        { "Tlbr_main(3)", "Open", "Открыть" },
        { "Tlbr_main(4)", "Editor", "Редактор" },
        { "Tlbr_main(6)", "Scheme", "Схема" },
        { "Tlbr_main(7)", "Plot", "График" },
        { "Tlbr_main(8)", "Curves", "Кривые" },
        { "Tlbr_main(9)", "Axis", "Оси" },
        { "Tlbr_main(11)", "Direct solution", "Подбор параметров" },
        { "Tlbr_main(12)", "Graphical method", "Графоаналитический метод" },
        { "Tlbr_main(13)", "Inversion", "Инверсия" },
        { "Tlbr_main(15)", "Value", "Значение" },
        { "Tlbr_main(16)", "Line", "Прямая" },
        { "Tlbr_main(17)", "Show parameters", "Показать параметры" },
        { "Tlbr_main(18)", "Copy and clipboard", "Копия и буфер обмена" },
        { "Tlbr_main(20)", "Default axes", "Оси по умолчанию" },
        { "Tlbr_main(21)", "Refined axes", "Улучшенный вид осей" },
    };
    return tooltips;
}

// Compares whole names, case included, and returns the first match. With english true, "Mf_open"
// gives "Open..."; with false it gives "Открыть...". "Tlbr_main(13)" passes through all the menu
// rows before it is found among the tooltips as "Inversion" or "Инверсия". The result is the
// caller's own string, independent of the tables. The search is linear, which suits tables of this
// size when captions are set at start-up or on a language switch.
std::string MainCaptionText(std::string_view name, bool english)
{
    // The list holds pointers because an initializer list cannot hold references, and listing the
    // vectors themselves would copy both tables on every lookup. Menu rows come first, so they
    // would win if a name stood in both tables; the "Tlbr_main" prefix keeps the two sets of names
    // apart.
    for (const auto* table : { &MainMenuCaptions(), &ToolbarTooltips() })
        for (const MainCaption& c : *table)
            if (c.Name == name)
                return std::string(english ? c.English : c.Russian);
    // An unknown name is no error here: the caller sees only an empty string. "Tlbr_main(5)", a
    // separator, ends here, and so does "Mv_plot(3)", since the table has rows only for plots 0
    // and 2.
    return {};
}

// The path goes in as given, neither shortened nor checked. For "tests/a" the result is the
// product title, two spaces and "[tests/a]"; an empty path still leaves the pair of brackets.
std::string CaptionWithTest(const std::string& headerPath)
{
    // The title is made a std::string first so that each + after it joins text.
    return std::string(ProductTitle) + "  [" + headerPath + "]";
}

} // namespace quelmora
