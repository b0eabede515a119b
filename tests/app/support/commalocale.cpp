// Switches the whole process to a locale whose decimal separator is "," when
// QUELMORA_DECIMAL_COMMA is set, so that the same tests prove that numbers are read and written
// with "." whatever the locale. The locale is compiled from the system's locale sources when the
// system lacks it.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <locale>
#include <string>
#include <unistd.h>

namespace {

bool TrySet(const char* name)
{
    if (!std::setlocale(LC_ALL, name))
        return false;
    try {
        std::locale::global(std::locale(name));
    } catch (const std::exception&) {
        return false;
    }
    return std::localeconv()->decimal_point[0] == ',';
}

class DecimalCommaLocale final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!std::getenv("QUELMORA_DECIMAL_COMMA"))
            return;
        if (TrySet("de_DE.UTF-8"))
            return;
        // Compiled once into the build tree; several test processes may start at once, so each
        // compiles into a folder of its own and the first to finish puts its result in place.
        namespace fs = std::filesystem;
        const fs::path folder = QUELMORA_LOCALE_CACHE;
        const fs::path target = folder / "de_DE.UTF-8";
        if (!fs::exists(target)) {
            const fs::path own = folder / ("building-" + std::to_string(::getpid()));
            fs::create_directories(own);
            const std::string command = "localedef -i de_DE -f UTF-8 '"
                + (own / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            std::system(command.c_str());
            std::error_code ec;
            fs::rename(own / "de_DE.UTF-8", target, ec);
            fs::remove_all(own, ec);
        }
        setenv("LOCPATH", folder.c_str(), 1);
        ASSERT_TRUE(TrySet("de_DE.UTF-8")) << "no decimal-comma locale could be set up";
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new DecimalCommaLocale);

} // namespace
