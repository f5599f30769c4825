/*
 * Defines a data object with four keyed properties and the table through which the shared
 * data-level code copies and compares them. A property missing from that table would be left out
 * of both.
 */
#include "terminal/setup/network/DAlarmImportProjects.h"

using C = DAlarmImportProject;

const PropertyDesc C::kProjectName{.key = "ProjectName"};
const PropertyDesc C::kAutoImport{.key = "AutoImport"};
const PropertyDesc C::kStationNo{.key = "StationNo"};
const PropertyDesc C::kVNTPServer{.key = "VNTPServer"};

JV_IMPLEMENT_DATA_CLASS(DAlarmImportProject)
JV_IMPLEMENT_DATA_CLASS(DAlarmImportProjectContainer)

bool C::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_ProjectName>(), Prop<C, &C::m_AutoImport>(),
                                       Prop<C, &C::m_StationNo>(), Prop<C, &C::m_VNTPServer>()};
  return WalkRows(rows, object, index, entry);
}

void C::Reset() {
  DBase::Reset();
  m_ProjectName.Set("");
  m_AutoImport.Set(false);
  // The station number resets to -1, so 0 stays distinct from the reset state.
  m_StationNo.Set(-1);
  m_VNTPServer.Set(0);
}

DBase* C::CopyFrom(const DBase& other) {
  DataLevel::CopyFrom(other);
  // Done after the base copy, so that the size is worked out from the values just taken.
  RecomputeSize();
  return this;
}

bool C::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }

// The project name follows the base name with no separator added here; an empty one leaves the
// base name alone.
std::string C::GetDisplayName() const { return DBase::GetDisplayName() + m_ProjectName.Get(); }
