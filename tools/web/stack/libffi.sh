# libffi: our own small stand-in (stack/libffi/), as Debian's libffi has no wasm32 port. GLib needs
# it only for gobject's generic closure marshaller; see stack/libffi/ffi.h.
build_libffi() {
  cc_archive "$prefix/lib/libffi.a" "$stack_dir/libffi/ffi.c"
  cp "$stack_dir/libffi/ffi.h" "$prefix/include/ffi.h"
  write_pc libffi 3.4.4 "-lffi"
}
