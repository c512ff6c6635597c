#pragma once
// Common controls: page and tab controls, tree view, list view, progress bar, status bar,
// rich edit, up-down, date-time picker, tool bar, track bar. Each family has its own header.
#include "forms/ExtCtrls.h"
#include "forms/ImgList.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "rtl/DateTime.h"

#include "forms/DateTimePicker.h"
#include "forms/ListView.h"
#include "forms/PageControl.h"
#include "forms/ProgressBar.h"
#include "forms/RichEdit.h"
#include "forms/StatusBar.h"
#include "forms/ToolBar.h"
#include "forms/TrackBar.h"
#include "forms/TreeView.h"
#include "forms/UpDown.h"
