/*
 * Parses the options once and hands them to the first kind of run that matches, so the order of
 * the tests is their priority. Help exits with 0, a command line that cannot be used with 2, and
 * an export that could not be written with 1.
 */
#include <iostream>

#include "app/core/app_options.h"
#include "app/core/asset_export.h"
#include "app/core/headless_app.h"

int main(int argc, char** argv) {
    AppOptions options = AppOptions::parse(argc, argv);
    if (options.help) {
        std::cout << AppOptions::usage();
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << options.error << "\n" << AppOptions::usage();
        return 2;
    }
    if (!options.export_atlas.empty()) return export_atlas(options.export_atlas) ? 0 : 1;
    if (!options.export_icons.empty()) return export_icons(options.export_icons) ? 0 : 1;
    if (options.soak_minutes > 0) return run_soak(options);
    if (!options.export_app_icons.empty())
        return export_app_icons(options.export_app_icons) ? 0 : 1;
    if (options.headless) return run_headless(options);
#ifdef BLOCKWORLD_HAS_DESKTOP
    return run_desktop(options);
#else
    std::cerr << "this build has no desktop window; run with --headless\n" << AppOptions::usage();
    return 2;
#endif
}
