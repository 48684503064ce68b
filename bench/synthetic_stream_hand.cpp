// The synthetic stream's residuals and Jacobian written by hand, statement
// by statement as the table has them (synthetic_stream_table.cpp), over the
// same host sets and element look-ups; all groups only (group 0).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "synthetic_stream.h"

using namespace synthetic;

namespace {

// Calls f(element) for each element of a set value, in the host's order.
template <class F>
void EachString(const QV_SetValue& set, F&& f) {
  QV_StringSetIter it(set);
  while (it.Next()) f(it.fv());
}
// Works on a copy of a, so neither argument changes. Residuals and Jacobian build their sets
// through the same calls, which keeps their rows in step.
QV_SetValue Intersection(const QV_SetValue& a, const QV_SetValue& b) {
  QV_StrSetValue v(a);
  v *= b;
  return v;
}

// Reads the model afresh on each call and caches nothing. The sum and the maximum are therefore
// worked out again for each row that asks for them, 20 times over in a form that loops over 20
// components.
struct Values {
  QV_SYNTHSTREAM& s;
  double V(int k) const { return s.V(k).fv(); }
  double Z(const char* c) const { return s.Z(c).fv(); }
  double ZM(const char* c) const { return s.ZM(c).fv(); }
  double MW(const char* c) const { return s.MW(c).fv(); }
  double GEN(const char* c) const { return s.GEN(c).fv(); }
  double FR(const char* c) const { return s.FR(c).fv(); }
  QV_SetValue CL() const { return QV_SetValue(s.CL.v()); }
  QV_SetValue FEED() const { return QV_SetValue(s.FEED.v()); }
  double SumZMbyMW() const {
    double sum = 0.0;
    EachString(CL(), [&](const char* j) { sum += ZM(j) / MW(j); });
    return sum;
  }
  double MaxMW() const {
    // The lowest finite double, so that the first molar weight replaces it; an empty component
    // list would return it unchanged.
    double m = -std::numeric_limits<double>::max();
    EachString(CL(), [&](const char* j) {
      const double mw = MW(j);
      m = mw <= m ? m : mw;
    });
    return m;
  }
  // PrepareSyntheticStream sets MODE to 1, which links k = 1, 4, 7 up to 139, 47 of the 140
  // groups: 24 odd ones with a single row and 23 even ones with a row per shared component.
  bool Linked(int k) const { return s.MODE.v() == k % 3; }
  // The alternative's first branch size and second branch size.
  int Rows(bool first) const {
    // One scalar row plus one row per component: 21 for the first branch and 16 for the second
    // with 20 stream and 15 feed components.
    return 1 + (first ? CL() : FEED()).SetSize();
  }
};

}  // namespace

// Rows follow one another without gaps: links, main forms, feed groups. Jacobian must visit them
// in the same order and under the same conditions, so a change to a case here needs its twin
// there. A negative count from the base class is passed on before anything is written.
int QV_SYNTHHAND::Residuals(double* r, int group, int pos) {
  int p = QV_GENERICSTREAM::Residuals(r, group, pos);
  if (p < 0) return p;
  Values x{*this};
  for (int k = 1; k <= kLinks; ++k) {
    if (!x.Linked(k)) continue;
    QV_SYNTHPART& part = PART(1);
    if (k % 2 == 1) {
      r[p++] = part.T.fv() - x.V(k % kScalars + 1);
    } else {
      EachString(Intersection(QV_SetValue(part.CL.v()), x.CL()),
                 [&](const char* c) { r[p++] = part.X(c).fv() - x.Z(c); });
    }
  }
  for (int m = 0; m < kMain; ++m) {
    const int a = A(m), b = B(m), c = C(m), d = D(m);
    // The last digit of m picks the kind of form, so the 200 forms hold 20 of each kind.
    switch (m % 10) {
      case 0: r[p++] = x.V(a) - (x.V(b) * x.V(c) + 1.0); break;
      case 1: r[p++] = 1 - x.V(a) * (x.V(b) / x.V(c) + (1 - x.V(b)) / x.V(d)); break;
      case 2:
        EachString(x.CL(), [&](const char* i) { r[p++] = x.Z(i) * x.SumZMbyMW() * x.MW(i) - x.ZM(i); });
        break;
      case 3: {
        double sum = 0.0;
        EachString(x.CL(), [&](const char* j) { sum += x.GEN(j); });
        r[p++] = x.V(a) - x.V(b) * (1.0 - sum);
        break;
      }
      case 4:
        EachString(x.CL(), [&](const char* i) {
          // The floor g keeps the factor from falling below 0.01 divided by the largest molar
          // weight. At the prepared weights of 11 to 30, g is about 0.00033 and the sum s is the
          // larger.
          const double s = x.SumZMbyMW(), g = 0.01 / x.MaxMW();
          r[p++] = x.Z(i) * (g <= s ? s : g) * x.MW(i) - x.ZM(i);
        });
        break;
      case 5:
        if (REVERSE.v())
          r[p++] = x.V(a) - x.V(b);
        else if (MODE.v() == 2)
          r[p++] = x.V(a) - x.V(c);
        else
          r[p++] = x.V(a) - x.V(d);
        break;
      case 6:
        EachString(Intersection(x.FEED(), x.CL()), [&](const char* i) { r[p++] = x.FR(i) - x.V(a) * x.Z(i); });
        break;
      case 7:
        if (m <= kLastAlternative) {
          const int start = p;
          if (x.V(a) >= 0) {
            r[p++] = x.V(b) - x.V(c);
            EachString(x.CL(), [&](const char* i) { r[p++] = x.Z(i) - x.V(b); });
          } else {
            r[p++] = x.V(b) - x.V(d);
            EachString(x.FEED(), [&](const char* i) { r[p++] = x.FR(i) - x.V(b); });
          }
          // Fills up to the longer branch with zero rows, so the row count does not depend on the
          // sign of V(a): the second branch writes 16 rows and then 5 zeros, the first fills all
          // 21.
          for (const int end = start + std::max(x.Rows(true), x.Rows(false)); p < end;) r[p++] = 0.0;
          break;
        }
        // Kind 7 above kLastAlternative, m = 107 to 197, is evaluated as kind 8.
        [[fallthrough]];
      case 8: r[p++] = x.V(a) - std::fabs(x.V(b) - x.V(c)) * x.V(d); break;
      default: r[p++] = x.V(a) - PART(1).VF.fv() * x.V(b); break;
    }
  }
  // Looks up Z for each feed component without intersecting the sets, so it relies on the feed
  // list lying within the stream's list.
  for (int k = 1; k <= kFeedGroups; ++k)
    EachString(x.FEED(), [&](const char* i) { r[p++] = x.FR(i) * x.V(k) - x.Z(i); });
  return p;
}

// Writes one value per occurrence of a variable in a statement, from left to right, and does not
// merge repeats. Compare in the benchmark checks the values by position, so a merged or reordered
// entry would shift the ones after it.
int QV_SYNTHHAND::Jacobian(double* v, int group, int pos) {
  int p = QV_GENERICSTREAM::Jacobian(v, group, pos);
  if (p < 0) return p;
  Values x{*this};
  for (int k = 1; k <= kLinks; ++k) {
    if (!x.Linked(k)) continue;
    QV_SYNTHPART& part = PART(1);
    if (k % 2 == 1) {
      v[p++] = 1.0;
      v[p++] = -1.0;
    } else {
      EachString(Intersection(QV_SetValue(part.CL.v()), x.CL()), [&](const char*) {
        v[p++] = 1.0;
        v[p++] = -1.0;
      });
    }
  }
  for (int m = 0; m < kMain; ++m) {
    const int a = A(m), b = B(m), c = C(m), d = D(m);
    switch (m % 10) {
      case 0:
        v[p++] = 1.0;
        v[p++] = -x.V(c);
        v[p++] = -x.V(b);
        break;
      case 1: {
        const double va = x.V(a), vb = x.V(b), vc = x.V(c), vd = x.V(d);
        v[p++] = -(vb / vc + (1 - vb) / vd);
        // V(b) occurs twice in the statement and gets two entries, this one from vb / vc and va /
        // vd from (1 - vb) / vd.
        v[p++] = -va / vc;
        v[p++] = va * vb / (vc * vc);
        v[p++] = va / vd;
        v[p++] = va * (1 - vb) / (vd * vd);
        break;
      }
      case 2:
        EachString(x.CL(), [&](const char* i) {
          const double z = x.Z(i), mw = x.MW(i), s = x.SumZMbyMW();
          v[p++] = s * mw;
          EachString(x.CL(), [&](const char* j) {
            const double mwj = x.MW(j);
            v[p++] = z * mw / mwj;
            v[p++] = -(z * mw) * (x.ZM(j) / (mwj * mwj));
          });
          // The direct MW(i) and ZM(i) entries stay apart from those the inner loop wrote at j =
          // i. With 20 components a row has 1 + 40 + 2 = 43 entries.
          v[p++] = z * s;
          v[p++] = -1.0;
        });
        break;
      case 3: {
        double sum = 0.0;
        EachString(x.CL(), [&](const char* j) { sum += x.GEN(j); });
        v[p++] = 1.0;
        v[p++] = -(1.0 - sum);
        const double vb = x.V(b);
        // Positive, because GEN is subtracted inside a factor that is itself subtracted.
        EachString(x.CL(), [&](const char*) { v[p++] = vb; });
        break;
      }
      case 4:
        EachString(x.CL(), [&](const char* i) {
          const double z = x.Z(i), mw = x.MW(i), s = x.SumZMbyMW(), m = x.MaxMW(), g = 0.01 / m;
          const double w = z * mw;
          v[p++] = (g <= s ? s : g) * mw;
          // Switches for the two sides of the maximum: h1 is 1 where the sum counts, h2 where the
          // floor does, and both are 1 at a tie. The losing side still writes its entries, as
          // zeros, so the row length stays fixed.
          const double h1 = g - s <= 0 ? 1.0 : 0.0, h2 = g - s >= 0 ? 1.0 : 0.0;
          EachString(x.CL(), [&](const char* j) {
            const double mwj = x.MW(j);
            v[p++] = w * h1 / mwj;
            v[p++] = -(w * h1) * (x.ZM(j) / (mwj * mwj));
          });
          // Chain rule through 0.01 / m, whose derivative by m is -0.01 / (m * m).
          const double dm = -(0.01 / (m * m)) * w * h2;
          // The exact comparison works because m is a copy of one of these weights. Components
          // that share the largest weight each get dm.
          EachString(x.CL(), [&](const char* j) { v[p++] = x.MW(j) == m ? dm : 0.0; });
          v[p++] = z * (g <= s ? s : g);
          v[p++] = -1.0;
        });
        break;
      case 5:
        // The same pair holds for each of the three conditions in Residuals; only the variable
        // behind the second entry differs.
        v[p++] = 1.0;
        v[p++] = -1.0;
        break;
      case 6:
        EachString(Intersection(x.FEED(), x.CL()), [&](const char* i) {
          v[p++] = 1.0;
          v[p++] = -x.Z(i);
          v[p++] = -x.V(a);
        });
        break;
      case 7:
        if (m <= kLastAlternative) {
          const bool holds = x.V(a) >= 0;
          if (holds) {
            v[p++] = 1.0;
            v[p++] = -1.0;
            EachString(x.CL(), [&](const char*) {
              v[p++] = 1.0;
              v[p++] = -1.0;
            });
          }
          // Called once after each branch's place, first branch before second, whichever holds;
          // the branch that does not hold writes no entries before its call. At the prepared
          // values V(a) is positive in all ten alternatives, so the first branch writes 2 + 40
          // entries.
          SetConditionalNZCount(v, p);
          if (!holds) {
            v[p++] = 1.0;
            v[p++] = -1.0;
            EachString(x.FEED(), [&](const char*) {
              v[p++] = 1.0;
              v[p++] = -1.0;
            });
          }
          SetConditionalNZCount(v, p);
          break;
        }
        [[fallthrough]];
      case 8: {
        // A zero difference takes the sign 1, which settles the derivative of the absolute value
        // at its kink.
        const double diff = x.V(b) - x.V(c), sign = diff >= 0 ? 1.0 : -1.0, vd = x.V(d);
        v[p++] = 1.0;
        v[p++] = -sign * vd;
        v[p++] = sign * vd;
        v[p++] = -std::fabs(diff);
        break;
      }
      default:
        v[p++] = 1.0;
        v[p++] = -x.V(b);
        v[p++] = -PART(1).VF.fv();
        break;
    }
  }
  for (int k = 1; k <= kFeedGroups; ++k)
    EachString(x.FEED(), [&](const char* i) {
      v[p++] = x.V(k);
      v[p++] = x.FR(i);
      v[p++] = -1.0;
    });
  return p;
}

namespace {
// Fills the set with the names C<first> to C<last>, both ends included.
void AssignTexts(QV_Set& set, int first, int last) {
  QV_StrSetValue value;
  for (int i = first; i <= last; ++i) value += ("C" + std::to_string(i)).c_str();
  QV_Value v(value, 1);
  set.Assign(&v);
}
}  // namespace

// The order matters: PARTS is set before the first Build so that part 1 can be reached, its
// component list is set after that, and the second Build takes the list in. Variable values come
// last, once both builds have succeeded.
bool PrepareSyntheticStream(QV_SYNTHSTREAM& s, hlx::Problem& problem) {
  AssignTexts(s.CL, 1, kComponents);
  AssignTexts(s.FEED, 1, kFeed);
  QV_IntSetValue parts;
  parts += 1;
  QV_Value v(parts, 1);
  s.PARTS.Assign(&v);
  std::string error;
  if (!problem.SetValue("MODE", "1", &error) || problem.Build() != 0) return false;
  // C6 to C25, of which C6 to C20 are also in the stream's list.
  AssignTexts(s.PART(1).CL, 6, kComponents + 5);
  if (problem.Build() != 0) return false;
  // Each fifth scalar is negative, as V(5) = -1.05. Sizes run from 1.01 to 1.64, so no division by
  // a scalar meets zero.
  for (int k = 1; k <= kScalars; ++k) s.V(k).SetValue((k % 5 == 0 ? -1 : 1) * (1 + 0.01 * k));
  for (int i = 1; i <= kComponents; ++i) {
    std::string c = "C" + std::to_string(i);
    s.Z(c.c_str()).SetValue(0.01 * i);
    s.ZM(c.c_str()).SetValue(0.02 * i);
    s.MW(c.c_str()).SetValue(10.0 + i);
    s.GEN(c.c_str()).SetValue(0.001 * i);
    if (i <= kFeed) s.FR(c.c_str()).SetValue(1.0 + i);
  }
  s.PART(1).T.SetValue(300);
  s.PART(1).VF.SetValue(0.3);
  return true;
}
