// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// Loads the translation before installing it; if either step fails, the translator is deleted at
// once instead of staying with its parent until the application ends.
QTranslator* installQtTranslation(QCoreApplication& application)
{
  auto* translator = new QTranslator(&application);
  if (!translator->load("qtbase_hr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}
