#!/usr/bin/perl
# Sets the code page of every resource in a COFF object made by windres,
# which writes 0 there: resource-codepage.pl OBJECT CODEPAGE.
#
# The .rsrc section holds the resource tree: directories of 16 bytes, each
# followed by its 8-byte entries (name or id, then the offset of a
# subdirectory, high bit set, or of a data entry), and data entries of 16
# bytes (data address, size, code page, reserved). Offsets are relative to
# the section.
use strict;
use warnings;

my ($path, $codepage) = @ARGV;
die "usage: $0 OBJECT CODEPAGE\n" unless defined $codepage;
open(my $fh, '+<:raw', $path) or die "$path: $!\n";
local $/;
my $file = <$fh>;

my ($sections, $optional) = unpack('x2 v x12 v', $file);
my $table = 20 + $optional;
my $rsrc;
for my $i (0 .. $sections - 1) {
  my ($name, $size, $raw) = unpack('a8 x8 V V', substr($file, $table + 40 * $i, 40));
  $rsrc = [$raw, $size] if $name =~ /^\.rsrc\0*$/;
}
die "$path: no .rsrc section\n" unless $rsrc;
my ($start, $length) = @$rsrc;

my $patched = 0;
my @directories = (0);
while (@directories) {
  my $dir = shift @directories;
  die "$path: resource directory out of range\n" if $dir + 16 > $length;
  my ($named, $ids) = unpack('x12 v v', substr($file, $start + $dir, 16));
  for my $k (0 .. $named + $ids - 1) {
    my (undef, $offset) = unpack('V V', substr($file, $start + $dir + 16 + 8 * $k, 8));
    if ($offset & 0x80000000) {
      push @directories, $offset & 0x7fffffff;
    } else {
      die "$path: resource data entry out of range\n" if $offset + 16 > $length;
      substr($file, $start + $offset + 8, 4) = pack('V', $codepage);
      ++$patched;
    }
  }
}
die "$path: no resources\n" unless $patched;
seek($fh, 0, 0);
print $fh $file;
close($fh) or die "$path: $!\n";
