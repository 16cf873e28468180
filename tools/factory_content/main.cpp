// zelk_factory_content RESOURCES: synthesises the factory samples and writes
// them with the factory presets into the bundle's "Resources" folder.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/factory_content/factory_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        std::string error;
        if (!zelk::factory::WriteFactoryContent(argv[1], error)) {
            std::fprintf(stderr, "zelk_factory_content: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelk_factory_content: %s\n", e.what());
        return 1;
    }
    return 0;
}
