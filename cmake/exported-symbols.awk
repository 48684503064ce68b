# Chooses the symbols the library file exports, and checks a built library
# file's exports against that choice: the one place that decides both (the
# build's exports, the DLL build's check, the Linux library's tests).
#
# Exported: the objects that a "yes" row of the exported surface
# (exported-surface.tsv) names, and besides them only what a client library
# compiled from the headers refers to and cannot define itself:
# - the type information ("typeinfo for", not its name string) of every
#   class whose virtual table is exported: the type information of a client
#   class derived from it, and a client's dynamic_cast to it, refer to it;
# - a thunk to an exported member other than a destructor: the virtual
#   table of a client class derived from one that overrides a secondary
#   base's operation holds the library's thunk where the client class does
#   not override it again;
# - the first-use guard of each exported function-local static (a static
#   default), which the surface names with its static: the two are one
#   object of the library's. Only the library defines the member that owns
#   them (an owner, frame/api.h); a client sees its declaration and calls
#   the library's;
# - the deleting destructor of every class whose virtual table is
#   exported: a client that deletes an object whose class it knows calls it
#   directly (GCC from -Os up), and under the Itanium C++ ABI only the unit
#   of the class's key function, the library's, defines it;
# - QV_External<T>::ExternalTargetFits of every wrapper whose virtual table
#   is exported: the host's test of a link's target, in the wrapper's table
#   beside its two entries, which a client's class derived from the wrapper
#   holds in its own table;
# - the free functions that the header code a client compiles calls:
#   brindle::ReportFailedStep and brindle::ReportMissingElement (the
#   templates of containers and arrays), ReportMissingLookup and
#   ReportNoInertElement (an array's index operator) and XjPrint (the
#   statement tables and the models' reports).
# Never: a thunk to a destructor or the name string of a type ("typeinfo
# name"), which a client class's own destructor and its own type
# information stand for; a member of a class the surface excludes whole; a
# symbol a "no" row names. The class-level allocation operators are the
# host root bases' (IUnknown, QV_ProcedureType), inline over the host
# allocator: no instance of the library defines any.
#
# named: the second file lists classes, one a line, and the output is
# those of them that a "yes" row names (the tests ask it).
#
# members (a build check, check-header-surface.sh): the first file lists
# classes, one a line, and the output is the mangled name of every symbol
# of theirs a client may refer to.
#
#   awk -F'\t' -v format=version|def|list|check|named -f exported-symbols.awk SURFACE SYMBOLS
#   awk -F'\t' -v format=members -f exported-symbols.awk CLASSES SYMBOLS
#
# SYMBOLS: one symbol a line, "mangled<TAB>nm type<TAB>demangled". The
# output: a linker version script (version), the EXPORTS of a module
# definition file, data marked DATA (def), or the names alone (list).
#
# check: SYMBOLS are what a built library file exports, held to the surface
# both ways: every "yes" row names an exported symbol of its class's own,
# and every exported symbol is one the choice above exports. It prints, for
# each family of the surface,
#   FAMILY: X of N named members exported as their class's own
# followed by a line "    missing: CLASS<TAB>MEMBER<TAB>PARAMETERS" for
# each of the first 20 rows it misses; then a line "  REASON: NAME" for
# each name exported against the choice, and last
#   Y exported names the surface does not allow
# It exits 1 when a row is missed or a name is exported against it.
#
# A demangled name is compared by its class, its member and its parameter
# list, without blanks, the procedure-call template's instance named by its
# declaration alone ("QV_ProcedureTemplate<QVProc_PBUBT>"), so that the
# ABIs (size_t and long on Linux, 32- and 64-bit Windows) do not show.

function norm(s,    at, j, depth, c) {
  gsub(/[ \t]+/, "", s)
  # The template's arguments after the declaration, up to its closing ">"
  # (as the headers spell them, they hold brackets of their own).
  while (match(s, /QV_ProcedureTemplate<QVProc_[A-Za-z0-9_]+,/)) {
    at = RSTART + RLENGTH - 1
    depth = 1
    for (j = at + 1; j <= length(s) && depth > 0; j++) {
      c = substr(s, j, 1)
      if (c == "<") depth++
      else if (c == ">") depth--
    }
    s = substr(s, 1, at - 1) ">" substr(s, j)
  }
  return s
}

# Splits name at its top-level "::" into comp[1..n]; returns n. An
# operator's own name, up to its parameter list, holds no bracket and no
# "::" that counts: a copy of the name has it masked, and the copy's parts
# (between each "::") are joined again while a bracket stays open. The
# scan goes by awk's own splitting and counting, not letter by letter: the
# names run to hundreds of letters, and the library's objects define tens
# of thousands.
function components(name,    t, s0, j, k, count, parts, p, at, start, depth, n) {
  t = name
  while (match(t, /(^|[:~ ])operator/)) {
    s0 = RSTART + RLENGTH - 8
    j = s0 + 8
    if (substr(t, j, 2) == "()") j += 2
    k = index(substr(t, j), "(")
    j = k ? j + k - 1 : length(t) + 1        # the parameter list, or the end
    t = substr(t, 1, s0 - 1) mask(j - s0) substr(t, j)
  }
  count = split(t, parts, "::")
  n = 0; start = 1; at = 1; depth = 0
  for (k = 1; k < count; k++) {
    p = parts[k]
    at += length(p)                          # the "::" after the part
    depth += gsub(/[<(]/, "", p) - gsub(/[>)]/, "", p)
    if (depth == 0) { comp[++n] = substr(name, start, at - start); start = at + 2 }
    at += 2
  }
  comp[++n] = substr(name, start)
  return n
}

# A run of count letters that are neither brackets nor colons.
function mask(count) {
  while (length(masks) < count) masks = masks "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
  return substr(masks, 1, count)
}

# Splits a component "f(int) const" into cname "f" and cparams "(int) const";
# returns 0 when it has no parameter list: the first "(" outside the
# template arguments.
function params_of(s,    j, k, count, parts, p, at, depth) {
  cname = s; cparams = ""
  if (substr(s, 1, 8) == "operator") {
    j = substr(s, 1, 10) == "operator()" ? 11 : index(s, "(")
    if (j == 0 || substr(s, j, 1) != "(") return 0
    cname = substr(s, 1, j - 1); cparams = substr(s, j)
    return 1
  }
  count = split(s, parts, /[(]/)
  at = 0; depth = 0
  for (k = 1; k < count; k++) {
    p = parts[k]
    at += length(p) + 1                      # the "(" after the part
    depth += gsub(/</, "", p) - gsub(/>/, "", p)
    if (depth == 0) {
      cname = substr(s, 1, at - 1); cparams = substr(s, at)
      return 1
    }
  }
  return 0
}

# Parses a demangled name into pscope, pmember, pparams and ptag.
function parse(d,    n, k, j, prefix, tags, t) {
  ptag = ""
  if (d ~ /^vtable for /) { pscope = norm(substr(d, 12)); pmember = "vtable"; pparams = ""; ptag = "vtable"; return }
  if (d ~ /^typeinfo name for /) { pscope = norm(substr(d, 19)); pmember = "typeinfo name"; pparams = ""; ptag = "typeinfo name"; return }
  if (d ~ /^typeinfo for /) { pscope = norm(substr(d, 14)); pmember = "typeinfo"; pparams = ""; ptag = "typeinfo"; return }
  if (d ~ /^non-virtual thunk to /) { d = substr(d, 22); ptag = "thunk" }
  else if (d ~ /^virtual thunk to /) { d = substr(d, 18); ptag = "thunk" }
  else if (d ~ /^guard variable for /) { d = substr(d, 20); ptag = "guard" }
  n = components(d)
  j = 0
  for (k = 1; k <= n; k++)
    if (params_of(comp[k])) { j = k; break }
  if (j == 0) {
    pscope = ""
    for (k = 1; k < n; k++) pscope = pscope (k > 1 ? "::" : "") comp[k]
    pmember = comp[n]; pparams = ""
  } else {
    pscope = ""
    for (k = 1; k < j; k++) pscope = pscope (k > 1 ? "::" : "") comp[k]
    params_of(comp[j])
    pmember = cname; pparams = cparams
    if (j < n) {           # a function-local static
      for (k = j + 1; k <= n; k++) pmember = pmember "::" comp[k]
      pparams = ""
    }
  }
  if (ptag == "guard") pmember = "guard:" pmember
  pscope = norm(pscope); pmember = norm(pmember); pparams = norm(pparams)
}

# Whether a row of the given answer (yes or no) names the member.
function named(scope, member, params, answer,    key, k, count, re) {
  key = scope SUBSEP member SUBSEP answer
  count = rows[key] + 0
  for (k = 1; k <= count; k++) {
    re = rowparams[key, k]
    if (re == "" || params ~ ("^(" re ")$")) return 1
  }
  return 0
}

function chosen(scope, member, params) {
  if (scope in excluded) return 0
  # A free name: its row has no class; a namespace's name counts as free.
  if (scope == "" || scope ~ /^[a-z_][a-z0-9_]*(::[a-z_][a-z0-9_]*)*$/) {
    if (named("-", member, params, "no")) return 0
    if (named("-", member, params, "yes")) return 1
  }
  if (named(scope, member, params, "no")) return 0
  if (named(scope, member, params, "yes")) return 1
  return forced(scope, member)
}

# What a client needs besides the surface's rows (see above).
function forced(scope, member) {
  # The first-use guard of an exported function-local static goes with it:
  # the library's member that owns the two tests it.
  if (member ~ /^guard:/) return named(scope, substr(member, 7), "", "yes")
  if (member == "ExternalTargetFits") return scope ~ /^QV_External</ && (scope in polymorphic)
  return scope == "brindle" && (member == "ReportFailedStep" || member == "ReportMissingElement" ||
                                member == "ReportMissingLookup" || member == "ReportNoInertElement" ||
                                member == "XjPrint")
}

BEGIN { FS = "\t" }

# The classes of format members (the first file): one a line.
FNR == NR && format == "members" {
  if ($0 != "") declared[norm($0)] = 1
  next
}

# The surface's rows (the first file).
FNR == NR {
  if ($0 ~ /^#/ || $1 == "family" || NF < 6) next
  scope = $2 == "-" ? "-" : norm($2)
  member = norm($3)
  if (member == "*") { excluded[scope] = 1; next }
  key = scope SUBSEP member SUBSEP $6
  rowparams[key, ++rows[key]] = $4
  if ($6 == "yes") {
    n = ++wanted
    wfamily[n] = $1; wscope[n] = scope; wmember[n] = member; wparams[n] = $4
    wline[n] = $2 "\t" $3 "\t" $4
  }
  if ($6 == "yes" && member == "vtable") polymorphic[scope] = 1
  if ($6 == "yes") yesclass[scope] = 1
  next
}

# named: the names of the second file (classes, one a line) that a "yes"
# row names, each as given.
format == "named" {
  if (norm($0) in yesclass) print $0
  next
}

# members: the symbols of the classes given that a client may refer to:
# everything but the name strings and the thunks to destructors, which only
# the library's own type information and virtual tables refer to, and the
# local classes of a member's body (its lambdas), which no client names.
format == "members" {
  if ($3 ~ /::\{(lambda|unnamed)/) next
  parse($3)
  if (ptag == "typeinfo name" || (ptag == "thunk" && pmember ~ /^~/)) next
  if (pscope in declared) print $1
  next
}

# The objects' symbols.
{
  mangled = $1; type = $2; demangled = $3
  parse(demangled)
  if (mangled ~ /D0Ev$/ && ptag == "") {         # a deleting destructor
    if (!(pscope in polymorphic) || (pscope in excluded)) {
      if (format == "check") unexpected[++faults] = "a deleting destructor: " demangled
      next
    }
    if (format == "version") print "    " mangled ";"
    else if (format == "def") print "  " mangled
    else if (format == "list") print mangled
    next
  }
  if (ptag == "typeinfo name" || (ptag == "thunk" && pmember ~ /^~/)) {
    if (format == "check") unexpected[++faults] = (ptag == "thunk" ? "a thunk to a destructor: " : "a type's name string: ") demangled
    next
  }
  if (format == "check" && ptag != "typeinfo" && ptag != "thunk") {
    n = ++symbols
    sscope[n] = pscope; smember[n] = pmember; sparams[n] = pparams
    byname[pscope, pmember] = byname[pscope, pmember] " " n
    if (pscope == "" || pscope ~ /^[a-z_][a-z0-9_]*(::[a-z_][a-z0-9_]*)*$/)
      byname["-", pmember] = byname["-", pmember] " " n
  }
  if (ptag == "typeinfo") ok = (pscope in polymorphic) && !(pscope in excluded)
  else ok = chosen(pscope, pmember, pparams)
  if (!ok) {
    if (format == "check") unexpected[++faults] = "exported against the surface: " demangled
    next
  }
  if (format == "check") next
  if (format == "version") print "    " mangled ";"
  else if (format == "def") print "  " mangled (type ~ /^[BDRVGS]$/ ? " DATA" : "")
  else print mangled
}

# Whether an exported symbol is the member the n-th "yes" row names.
function present(n,    list, k, count, i, re) {
  count = split(byname[wscope[n], wmember[n]], list, " ")
  re = wparams[n]
  for (k = 1; k <= count; k++) {
    i = list[k]
    if (re == "" || sparams[i] ~ ("^(" re ")$")) return 1
  }
  return 0
}

END {
  if (format != "check") exit 0
  failed = faults > 0
  for (n = 1; n <= wanted; n++) {
    f = wfamily[n]
    named_in[f]++
    if (present(n)) { present_in[f]++; continue }
    missing_in[f]++
    failed = 1
    if (missing_in[f] <= 20) miss[f] = miss[f] "\n    missing: " wline[n]
  }
  for (f in named_in) {
    printf "%s: %d of %d named members exported as their class's own%s\n", f, present_in[f] + 0, named_in[f], miss[f]
    if (missing_in[f] > 20) printf "    ... and %d more\n", missing_in[f] - 20
  }
  for (k = 1; k <= faults; k++) print "  " unexpected[k]
  printf "%d exported names the surface does not allow\n", faults + 0
  exit failed
}
