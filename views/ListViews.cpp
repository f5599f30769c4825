/*
 * Makes five views and the alarm import dialog known by calling their own registration functions
 * one after another.
 */
#include "views/ListViews.h"

#include "views/CDiaAlarmImport.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewIOXReference.h"
#include "views/CViewLed.h"
#include "views/CViewTest.h"

void RegisterListViews() {
  RegisterAlarmView();
  RegisterAlarmGroupView();
  RegisterLedView();
  RegisterTestView();
  RegisterIOXReferenceView();
  RegisterAlarmImportDialog();
}
