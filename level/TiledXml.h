// A small, strict XML reader for the maps and tilesets Tiled writes (TMX, TSX): elements,
// attributes, text, CDATA, comments and processing instructions, the five predefined
// entities and character references. A document type declaration is refused, so no entity
// is ever defined or expanded; nesting, elements and attributes are bounded before they
// are kept. Standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tiledmap::xml {

inline constexpr int kMaxDepth = 64;
// A level's map needs a few elements per object, and a level has at most 32760 cells.
inline constexpr std::size_t kMaxElements = 262144;
inline constexpr std::size_t kMaxAttributes = 1048576;

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order, values decoded
    std::vector<Element> children;
    std::string text;  // the character data directly inside, pieces joined, entities decoded
    int line = 0;      // where the start tag begins, counting from 1

    // The value of an attribute, or nullptr.
    const std::string* Attribute(std::string_view attribute) const;
};

// Reads a whole document. false with a one-line reason ("line N: ...") when it is not
// well-formed or passes a bound.
bool Parse(std::string_view text, Element& root, std::string& why);

}  // namespace tiledmap::xml
