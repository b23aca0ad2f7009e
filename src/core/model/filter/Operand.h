#pragma once

namespace brelvo {

// Codes that say how filters and text terms combine; stored in a filter's eval fields.
struct Operand {
    static constexpr int COMPARE_EQUALS = 1;
    static constexpr int COMPARE_AND = 2;
    static constexpr int COMPARE_OR = 3;
    static constexpr int COMPARE_NOT = 4;
    static constexpr int COMPARE_XOR = 5;
    static constexpr int RELATION_AND = 1;
    static constexpr int RELATION_OR = 2;
    static constexpr int RELATION_NOT = 3;
    static constexpr int TEXT_OPERAND_ANY = 1;
    static constexpr int TEXT_OPERAND_ALL = 2;
    static constexpr int TEXT_OPERAND_EXACT = 3;
    static constexpr int TEXT_OPERAND_NOT = 4;
};

} // namespace brelvo
