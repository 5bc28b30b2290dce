#pragma once

// How large a model may be. The skyline solver's own lists are sized in skyline6.inc.

namespace dovrel {

inline constexpr int kMaxChannels = 25;
inline constexpr int kMaxUserLocations = 500;
inline constexpr int kMaxLocations = 500;
inline constexpr int kMaxConnections = 4;  ///< at one channel end

inline constexpr int kMaxQuadraturePoints = 3;
inline constexpr int kMaxTimeSeries = 10;
inline constexpr int kMaxSpaceSnapshots = 5;

inline constexpr int kMaxBoundaryEquations = 50;
inline constexpr int kMaxComponents = 5;  ///< of one boundary equation
inline constexpr int kMaxBoundarySeries = 50;

inline constexpr int MaxTables = 200;  ///< cross sections in the network
inline constexpr int MaxLinesPerTable = 21;

inline constexpr int kMaxRelations = 50;  ///< dam breaches, and as many log relations
inline constexpr int kMaxRatingTailwaters = 10;
inline constexpr int kMaxRatingFlows = 20;

inline constexpr int kMaxEquations = 2 * kMaxLocations;
inline constexpr int kMaxMatrixElements = 16000;

inline constexpr int kIdLength = 16;
inline constexpr int kFileNameLength = 12;
inline constexpr int kRecordLength = 80;

}  // namespace dovrel
