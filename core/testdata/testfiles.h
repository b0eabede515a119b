#pragma once

namespace quelmora::testfiles {

// Files of a test folder.
inline constexpr const char* TestConditions = "type.at";
inline constexpr const char* HeaderExtension = ".oat";
inline constexpr const char* PumpDrawdowns = "dd_p.at";
inline constexpr const char* RecovDrawdowns = "dd_r.at";
inline constexpr const char* Recovery = "recov.at";
inline constexpr const char* Rates = "q.at";
inline constexpr const char* ConstHeads = "q2.at";
inline constexpr const char* RateTable = "dq.at";
inline constexpr const char* RateSteps = "dqstep.at";
inline constexpr const char* WellDistances = "distwell.at";
inline constexpr const char* BoundaryDistances = "distbnd.at";
inline constexpr const char* BoundaryDistances2 = "distbnd2.at";
inline constexpr const char* TopDistances = "disttop.at";
inline constexpr const char* ScreenLengths = "screen.at";
inline constexpr const char* WellRadii = "radius.at";
inline constexpr const char* AquiferNumbers = "aquifer.at";
inline constexpr const char* Width = "width.at";
inline constexpr const char* VerticalOffsets = "dz.at";
inline constexpr const char* ObservationFlags = "observ.at";
// Settings of the automatic least-squares search: initial value, step, step divisor.
inline constexpr const char* AutoSearchSettings = "mls.at";

// Files of the test folder and of the program folder.
inline constexpr const char* Params = "param.at";
inline constexpr const char* IsotropFlag = "isotrop.at";
inline constexpr const char* CorrectDdFlag = "correctdd.at";

// Files of the program folder.
inline constexpr const char* SkinFlags = "skin.at";
inline constexpr const char* DrainageFlag = "drainage.at";
inline constexpr const char* ObservationZone = "nlay.at";
inline constexpr const char* CurrentTestRef = "zirk.opn";

} // namespace quelmora::testfiles
