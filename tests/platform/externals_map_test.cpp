// The host's externals map: a link of an array's elements that the model
// enclosing the array holds under another name.
#include <gtest/gtest.h>

#include "basalt/generic.h"
#include "frame/container.h"
#include "types/variables/variable_types.h"

// An element with a link to its stream's temperature, under the sensor's
// name for it, and one under the stream's own name.
#define QV_MAPPROBE_MEMBERS(M)                                \
  M(Prop, QV_External<QV_TEMPERATURE>, TSTREAM, nullptr)     \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)

class QV_MAPPROBE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, MAPPROBE, QV_GENERICMODEL, QV_MAPPROBE_MEMBERS)
};
template <>
struct brindle::Tables<QV_MAPPROBE> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(MAPPROBE, QV_MAPPROBE_MEMBERS)

#define QV_MAPSTREAM_MEMBERS(M)                                           \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                     \
  M(Prop, QV_PRESSURE, P, nullptr)                                        \
  M(Prop, QV_INTEGERSET, PROBESET, nullptr)                               \
  M(Array, brindle::ArrayI<QV_MAPPROBE>, MAPPED, nullptr, PROBESET)      \
  M(Array, brindle::ArrayI<QV_MAPPROBE>, UNMAPPED, nullptr, PROBESET)

class QV_MAPSTREAM : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, MAPSTREAM, QV_GENERICMODEL, QV_MAPSTREAM_MEMBERS)
};
template <>
struct brindle::Tables<QV_MAPSTREAM> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(MAPSTREAM, QV_MAPSTREAM_MEMBERS)

namespace {

struct Stream {
  QV_MAPSTREAM* s = new QV_MAPSTREAM(true);
  explicit Stream(const char* map) {
    (*s->MAPPED).ExternalsMap(map);
    const QV_Value one(QV_IntSetValue(1, 1), 1);
    s->PROBESET.AssignAlways(&one);
    s->SetDims();
  }
  ~Stream() { s->Release(); }
};

TEST(ExternalsMap, ALinkOfAnElementFindsTheEnclosingModelsPropertyOfTheMappedName) {
  struct Case {
    const char* map;
    bool mapped;
  };
  for (const Case& c : {Case{"TSTREAM", true}, Case{"tstream", true}, Case{"P=P, TSTREAM=T", true},
                        Case{"\"TSTREAM\"", true}, Case{"", false}, Case{"STREAM", false}, Case{"X=Y", false}}) {
    SCOPED_TRACE(c.map);
    Stream stream(c.map);
    QV_MAPPROBE* mapped = (*stream.s->MAPPED).At(1);
    QV_MAPPROBE* unmapped = (*stream.s->UNMAPPED).At(1);
    ASSERT_NE(mapped, nullptr);
    ASSERT_NE(unmapped, nullptr);
    EXPECT_EQ(mapped->TSTREAM.ExternalLink(), c.mapped ? &stream.s->T : nullptr);
    EXPECT_EQ(unmapped->TSTREAM.ExternalLink(), nullptr) << "another array's map";
    // A link the map does not rename keeps its own name.
    EXPECT_EQ(mapped->P.ExternalLink(), &stream.s->P);
  }
}

}  // namespace
