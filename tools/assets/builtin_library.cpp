/*
 * Exposes the resource bytes between the two linker symbols as a ResourceLibrary built once, on
 * the first call; if fromBytes yields no value, an empty default library is kept instead.
 */
#include <platform/resources_builtin.h>

extern "C" const char vantorn_builtin_rcc_begin[];
extern "C" const char vantorn_builtin_rcc_end[];

namespace vantorn::platform {

const ResourceLibrary& builtinResourceLibrary() {
  static const ResourceLibrary lib = [] {
    const QByteArray bytes = QByteArray::fromRawData(
        vantorn_builtin_rcc_begin, int(vantorn_builtin_rcc_end - vantorn_builtin_rcc_begin));
    return ResourceLibrary::fromBytes(bytes).value_or(ResourceLibrary());
  }();
  return lib;
}

}  // namespace vantorn::platform
