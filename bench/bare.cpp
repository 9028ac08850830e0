// quendrix-bench-bare FILE: parses FILE into a pugixml DOM with the default flags and nothing else;
// the floor that the engine is measured against.

#include <pugixml.hpp>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    pugi::xml_document doc;
    return doc.load_file(argv[1]) ? 0 : 1;
}
