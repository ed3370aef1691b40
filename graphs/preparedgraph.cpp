/*
 * Holds a prepared graph's curves, which are deleted with it, and the helpers that turn axis
 * limits into scalable ranges and export the points as CSV.
 */
#include "graphs/preparedgraph.h"

#include <cmath>
#include <utility>

#include "graphs/csvwriter.h"
#include "graphs/preparedcurve.h"

PreparedGraph::~PreparedGraph()
{
    qDeleteAll(curves);
}

void PreparedGraph::fitAxis(double &low, double &high)
{
    const bool hasLow = !std::isnan(low);
    const bool hasHigh = !std::isnan(high);
    if (!hasLow && !hasHigh) {
        low = 0;
        high = 1;
        return;
    }
    if (!hasLow)
        low = high - (high != 0 ? std::fabs(high) : 1);
    else if (!hasHigh)
        high = low + (low != 0 ? std::fabs(low) : 1);
    if (low > high)
        std::swap(low, high);
    if (high - low >= MinimumExtent)
        return;
    // Halving each limit before adding keeps the centre finite near the largest double. Example: 3
    // and 3 give centre 3 and half 1.5, so 1.5 to 4.5; 0 and 0 give -1 to 1.
    const double centre = low / 2 + high / 2;
    double half = std::fabs(centre) / 2;
    if (half < MinimumExtent)
        half = 1;
    low = centre - half;
    high = centre + half;
}

double PreparedGraph::headroomEnd(double maximum)
{
    return maximum > 0 ? 1.1 * maximum : maximum;
}

bool PreparedGraph::writeCsv(QIODevice *device) const
{
    CsvWriter csv(device);
    csv.field(QStringLiteral("curve"))
        .field(xText.isEmpty() ? QStringLiteral("x") : xText)
        .field(yText.isEmpty() ? QStringLiteral("y") : yText);
    csv.endRow();
    for (const PreparedCurve *curve : curves) {
        for (const QPointF &p : curve->points) {
            csv.field(curve->text).field(p.x()).field(p.y());
            csv.endRow();
        }
    }
    return csv.ok();
}
