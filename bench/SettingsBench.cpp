// What the person waits for when the settings open for the first time: the window with its five
// panes made, laid out and drawn, with 500 installed font families to list; and the caption fonts'
// menu filled from those families as it opens.

#include <QMenu>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "app/Settings/CaptionFonts.h"
#include "app/Settings/SettingsTabs.h"
#include "app/Support/SettingsWorld.h"
#include "bench/support/BenchApplication.h"
#include "platform/type/FontLookup.h"

namespace tarvi::bench {
namespace {

// The settings' private world with 500 installed families, three of them listed (one missing).
struct Settings : SettingsWorld {
    Settings() {
        families.clear();
        for (int index = 0; index < 500; ++index) families.push_back("Family " + std::to_string(1000 + index));
        preferences.set("captionFonts", "Family 1001, Family 1200, Not Installed");
    }
};

void firstShow(benchmark::State& state) {
    needApplication();
    Settings settings;
    for (auto _ : state) {
        // Made, laid out and drawn as showing it does. (A window shown here leaves input devices
        // to the benchmark's static application object, which fails deleting them at exit.)
        SettingsTabs window(settings.services());
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(firstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void fontMenu(benchmark::State& state) {
    needApplication();
    Settings settings;
    CaptionFonts fonts(settings.preferences, [&settings] { return settings.families; });
    QMenu* menu = fonts.findChild<QPushButton*>()->menu();
    for (auto _ : state) {
        emit menu->aboutToShow();
        benchmark::DoNotOptimize(menu->actions().size());
    }
}
BENCHMARK(fontMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// The installed families as fontconfig lists them, asked at every redraw of the font list.
void installedFamilies(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(type::FontLookup::installedFamilies());
}
BENCHMARK(installedFamilies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
