// libFuzzer target: PNG pictures. One that decodes encodes, and the encoded
// bytes decode to the same pixels.
#include "host/render/image.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::Texture t;
  if (!host::decode_png({data, size}, t)) return 0;
  std::string error;
  std::vector<uint8_t> bytes = host::encode_png(t, &error);
  if (bytes.empty()) fuzz::broken("a decoded picture does not encode", error);
  host::Texture back;
  if (!host::decode_png(bytes, back, &error)) fuzz::broken("an encoded picture does not decode", error);
  if (back.width() != t.width() || back.height() != t.height() || back.raw_data() != t.raw_data())
    fuzz::broken("pixels change through encoding");
  return 0;
}
