// The empty binding and its rating and catalogue stand-ins.
#include "framework/platform/KXEmptyImpl.h"

#include "framework/core/KXLog.h"
#include "framework/platform/KXMsg.h"

KXEmptyImpl::KXEmptyImpl() { KXLog::Log("KXEmptyImpl()"); }

void KXEmptyRATE::Rate() { KXMsg::msgBox("你点击了 Rate 评星"); }

void KXEmptyMoreApps::Open() { KXMsg::msgBox("你点击了MoreApps"); }
