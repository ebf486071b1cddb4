/* ffi_call for wasm32 through JavaScript: see ffi.h. */
#include "ffi.h"

#include <emscripten/em_js.h>

#define SCALAR(name, sz, code) ffi_type ffi_type_##name = { sz, sz, code, 0 }
SCALAR(uint8, 1, FFI_TYPE_UINT8);
SCALAR(sint8, 1, FFI_TYPE_SINT8);
SCALAR(uint16, 2, FFI_TYPE_UINT16);
SCALAR(sint16, 2, FFI_TYPE_SINT16);
SCALAR(uint32, 4, FFI_TYPE_UINT32);
SCALAR(sint32, 4, FFI_TYPE_SINT32);
SCALAR(uint64, 8, FFI_TYPE_UINT64);
SCALAR(sint64, 8, FFI_TYPE_SINT64);
SCALAR(float, 4, FFI_TYPE_FLOAT);
SCALAR(double, 8, FFI_TYPE_DOUBLE);
SCALAR(pointer, 4, FFI_TYPE_POINTER);
ffi_type ffi_type_longdouble = { 16, 16, FFI_TYPE_LONGDOUBLE, 0 };
ffi_type ffi_type_void = { 1, 1, FFI_TYPE_VOID, 0 };

ffi_status ffi_prep_cif(ffi_cif *cif, ffi_abi abi, unsigned int nargs, ffi_type *rtype,
                        ffi_type **atypes) {
  if (abi != FFI_DEFAULT_ABI) return FFI_BAD_ABI;
  if (rtype->type == FFI_TYPE_STRUCT || rtype->type == FFI_TYPE_LONGDOUBLE) return FFI_BAD_TYPEDEF;
  for (unsigned i = 0; i < nargs; ++i)
    if (atypes[i]->type == FFI_TYPE_STRUCT || atypes[i]->type == FFI_TYPE_LONGDOUBLE
        || atypes[i]->type == FFI_TYPE_VOID)
      return FFI_BAD_TYPEDEF;
  cif->abi = abi;
  cif->nargs = nargs;
  cif->arg_types = atypes;
  cif->rtype = rtype;
  cif->bytes = 0;
  cif->flags = 0;
  return FFI_OK;
}

/* i64 travels as BigInt (built from two words: HEAP64 exists only with WASM_BIGINT); the engines'
 * JS-BigInt integration applies to table calls whatever the module's own WASM_BIGINT setting. Results narrower than a word are widened as libffi does. */
EM_JS_DEPS(pomwick_ffi, "$getWasmTableEntry");
EM_JS(void, pomwick_ffi_call, (void *fn, int rtype, void *rvalue, unsigned nargs,
                               const unsigned short *types, void **avalue), {
  var args = [];
  for (var i = 0; i < nargs; i++) {
    var p = HEAPU32[(avalue >> 2) + i];
    switch (HEAPU16[(types >> 1) + i]) {
      case 5: args.push(HEAPU8[p]); break;
      case 6: args.push(HEAP8[p]); break;
      case 7: args.push(HEAPU16[p >> 1]); break;
      case 8: args.push(HEAP16[p >> 1]); break;
      case 2: args.push(HEAPF32[p >> 2]); break;
      case 3: args.push(HEAPF64[p >> 3]); break;
      case 11: case 12: args.push(BigInt.asIntN(64, BigInt(HEAPU32[p >> 2]) + BigInt(HEAP32[(p >> 2) + 1]) * BigInt(4294967296))); break;
      default: args.push(HEAP32[p >> 2]); break;
    }
  }
  var r = getWasmTableEntry(fn).apply(null, args);
  switch (rtype) {
    case 0: break;
    case 2: HEAPF32[rvalue >> 2] = r; break;
    case 3: HEAPF64[rvalue >> 3] = r; break;
    case 11: case 12:
      HEAPU32[rvalue >> 2] = Number(BigInt.asUintN(32, r));
      HEAP32[(rvalue >> 2) + 1] = Number(BigInt.asIntN(32, r >> BigInt(32)));
      break;
    case 5: case 7: HEAPU32[rvalue >> 2] = r & (rtype == 5 ? 0xff : 0xffff); break;
    case 6: HEAP32[rvalue >> 2] = (r << 24) >> 24; break;
    case 8: HEAP32[rvalue >> 2] = (r << 16) >> 16; break;
    default: HEAP32[rvalue >> 2] = r; break;
  }
});

void ffi_call(ffi_cif *cif, void (*fn)(void), void *rvalue, void **avalue) {
  unsigned short types[64];
  unsigned n = cif->nargs < 64 ? cif->nargs : 64;
  for (unsigned i = 0; i < n; ++i) types[i] = cif->arg_types[i]->type;
  /* EM_JS reads its parameters' names from the C text: a plain pointer, not a function type. */
  pomwick_ffi_call((void *)fn, cif->rtype->type, rvalue, n, types, avalue);
}
