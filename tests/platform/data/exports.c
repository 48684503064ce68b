/* A tiny library with a known export table: three functions and one
   variable exported, one function kept local. make-exports.sh builds it
   as ELF and as 32- and 64-bit PE; the tests read those export tables and
   the export-table fuzz target starts from them. */
int KHInitialize(void* record) { return record != 0; }
void* ALPHAFactory(void) { return 0; }
void* BETAFactory(void) { return 0; }
static int hidden(void) { return 1; }
int (*keep)(void) = hidden;
