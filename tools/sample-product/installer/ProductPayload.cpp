// The build places the finished product binary into this object's read-only data with the
// assembler's .incbin (the path comes from CMake as KESTRELIO_PRODUCT_IMAGE), so the
// installer needs no companion file and no trailer-parsing of its own executable.
#include "ProductPayload.h"

#ifndef KESTRELIO_PRODUCT_IMAGE
#error "KESTRELIO_PRODUCT_IMAGE must name the built product executable"
#endif

asm(".pushsection .rodata.kestrelio_payload, \"a\", @progbits\n"
    ".balign 16\n"
    ".globl kestrelio_payload_begin\n"
    ".type kestrelio_payload_begin, @object\n"
    "kestrelio_payload_begin:\n"
    ".incbin \"" KESTRELIO_PRODUCT_IMAGE "\"\n"
    ".globl kestrelio_payload_end\n"
    "kestrelio_payload_end:\n"
    ".popsection\n");

extern "C" const char kestrelio_payload_begin[];
extern "C" const char kestrelio_payload_end[];

namespace kestrelio {

std::string_view productPayload() {
  return std::string_view(kestrelio_payload_begin,
                          static_cast<std::size_t>(kestrelio_payload_end - kestrelio_payload_begin));
}

}  // namespace kestrelio
